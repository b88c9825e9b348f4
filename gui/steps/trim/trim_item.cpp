/*
 * Ties a list row to a marker: TrimBinding answers the two cells special to trimming and leaves
 * the others to CharsetBinding, and TrimItem redraws from it. The marker's record holds the mark;
 * bold type and tag are derived in refresh().
 */
#include "gui/steps/trim/trim_item.h"

#include "gui/model/charset.h"

namespace loomset::gui {

namespace {

const QString kTrimmed = QStringLiteral("trimmed");

}  // namespace

const ItemFields& trimFields() {
    static const ItemFields fields{"display_name", "action",  "samples_len", "nucleotides",
                                   "missing",      "uniform", "alignment"};
    return fields;
}

std::optional<QVariant> TrimBinding::get(const QString& name) const {
    if (name == "action") return charset()->trimmed ? QStringLiteral("Trim") : QStringLiteral("-");
    if (name == "alignment")
        return QString::fromLatin1(aligned_ && aligned_(*charset()) ? model::kYes : model::kNo);
    return CharsetBinding::get(name);
}

// The cast of model() is valid because the base was just given a TrimBinding. The tag is
// registered before refresh() first sets it.
TrimItem::TrimItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset, AlignedTest aligned)
    : ModelItem(parent, trimFields(), std::make_shared<TrimBinding>(std::move(charset), std::move(aligned))),
      binding_(static_cast<TrimBinding*>(model())) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    tag_new(kTrimmed);
    refresh();
}

void TrimItem::mark(bool trimmed) {
    set(kTrimmed, trimmed);
    refresh();
}

void TrimItem::refresh() {
    updateFields();
    QFont name = font(0);
    name.setBold(marked());
    setFont(0, name);
    tag_set(kTrimmed, marked());
}

}  // namespace loomset::gui
