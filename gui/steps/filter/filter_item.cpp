#include "gui/steps/filter/filter_item.h"

#include "gui/items/tree_widget.h"
#include "gui/model/translation.h"
#include "library/util/error.h"

namespace loomset::gui {

namespace {

const QString kDeleted = QStringLiteral("deleted");
const QString kRenamed = QStringLiteral("renamed");

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

const ItemFields& filterFields() {
    static const ItemFields fields{"display_name", "action",  "samples_len",
                                   "nucleotides",  "missing", "uniform"};
    return fields;
}

std::optional<QVariant> FilterBinding::get(const QString& name) const {
    const auto& c = *charset_;
    if (name == "display_name") return text(c.display_name());
    if (name == "action") return QString::fromLatin1(model::marker_action_text(model::marker_action(c)));
    if (name == "samples_len") return QVariant::fromValue(qlonglong(c.samples_len()));
    if (name == "nucleotides") return QVariant::fromValue(qlonglong(c.nucleotides()));
    if (name == "missing") return c.missing();
    if (name == "uniform") return text(c.uniform);
    if (name == "name") return text(c.name);
    if (name == "translation") return c.translation ? QVariant(text(*c.translation)) : QVariant();
    return std::nullopt;
}

bool FilterBinding::set(const QString& name, const QVariant& value) {
    if (name != "translation") return false;  // what was read stays as read
    if (value.isValid())
        model::marker_rename(*charset_, value.toString().toStdString());
    else
        model::marker_delete(*charset_);
    return true;
}

FilterItem::FilterItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset)
    : ModelItem(parent, filterFields(), std::make_shared<FilterBinding>(std::move(charset))),
      binding_(static_cast<FilterBinding*>(model())) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    tag_new(kDeleted);
    tag_new(kRenamed);
    // A marker may come with a decision made before the list was rebuilt.
    refresh();
}

void FilterItem::rename(const QString& name) {
    set(QStringLiteral("translation"), name);
    refresh();
}

void FilterItem::remove() {
    set(QStringLiteral("translation"), QVariant());
    refresh();
}

void FilterItem::clear() {
    model::marker_clear(*charset());
    refresh();
}

void FilterItem::refresh() {
    const auto action = model::marker_action(*charset());
    updateField(QStringLiteral("display_name"));
    updateField(QStringLiteral("action"));
    QFont name = font(0);
    name.setBold(action != model::MarkerAction::Keep);
    name.setStrikeOut(action == model::MarkerAction::Delete);
    setFont(0, name);
    tag_set(kDeleted, action == model::MarkerAction::Delete);
    tag_set(kRenamed, action == model::MarkerAction::Rename);
}

void FilterItem::setData(int column, int role, const QVariant& value) {
    if (role != Qt::EditRole) {
        ModelItem::setData(column, role, value);
        return;
    }
    if (column != 0) throw ValueError("Cannot edit FilterItem column: " + std::to_string(column));
    if (model::marker_edit(*charset(), value.toString().toStdString())) refresh();
    if (auto* tree = dynamic_cast<TreeWidget*>(treeWidget())) {
        tree->scrollToItem(this);
        emit tree->signalTagUpdate();
    }
}

}  // namespace loomset::gui
