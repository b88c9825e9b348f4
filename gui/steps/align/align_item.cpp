/*
 * Keeps one marker's row in step with its mark: setMarked writes the flag through the item's
 * fields, then refresh reads it back and derives the action text, the bold name and the tag from
 * it.
 */
#include "gui/steps/align/align_item.h"

namespace loomset::gui {

const QString AlignItem::kAligned = QStringLiteral("aligned");

const ItemFields& alignFields() {
    static const ItemFields fields{"display_name", "align_action", "samples_len",
                                   "nucleotides",  "missing",      "uniform"};
    return fields;
}

// The base is constructed first, so model() already returns the binding made here, which is what
// makes the static cast valid.
AlignItem::AlignItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset)
    : ModelItem(parent, alignFields(), std::make_shared<CharsetBinding>(std::move(charset))),
      binding_(static_cast<CharsetBinding*>(model())) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    tag_new(kAligned);
    // A marker may come marked from an earlier visit.
    refresh();
}

void AlignItem::setMarked(bool marked) {
    set(QStringLiteral("aligned"), marked);
    refresh();
}

void AlignItem::refresh() {
    const bool marked = this->marked();
    set(QStringLiteral("align_action"), marked ? QStringLiteral("Align") : QStringLiteral("-"));
    QFont name = font(0);
    name.setBold(marked);
    setFont(0, name);
    tag_set(kAligned, marked);
}

}  // namespace loomset::gui
