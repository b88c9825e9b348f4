/*
 * Ties one list row to one shared marker record. A change goes to the record first, either through
 * the binding or through the marker functions, and refresh() then redraws the row from it. The row
 * therefore keeps no decision of its own, and a rebuilt list shows earlier ones again.
 */
#include "gui/steps/filter/filter_item.h"

#include "gui/items/tree_widget.h"
#include "gui/model/translation.h"
#include "library/util/error.h"

namespace loomset::gui {

namespace {

// StepFilter looks up its counts under these same two strings, so a change here must be made there
// too.
const QString kDeleted = QStringLiteral("deleted");
const QString kRenamed = QStringLiteral("renamed");

}  // namespace

const ItemFields& filterFields() {
    static const ItemFields fields{"display_name", "action",  "samples_len",
                                   "nucleotides",  "missing", "uniform"};
    return fields;
}

// The base class is given a CharsetBinding here, which is what makes the cast back from model()
// valid.
FilterItem::FilterItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset)
    : ModelItem(parent, filterFields(), std::make_shared<CharsetBinding>(std::move(charset))),
      binding_(static_cast<CharsetBinding*>(model())) {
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

// Deletion is stored as an invalid QVariant, whereas rename() stores text.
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
    // A renamed marker is bold, a deleted one bold and struck out, and a kept one gets both reset.
    QFont name = font(0);
    name.setBold(action != model::MarkerAction::Keep);
    name.setStrikeOut(action == model::MarkerAction::Delete);
    setFont(0, name);
    tag_set(kDeleted, action == model::MarkerAction::Delete);
    tag_set(kRenamed, action == model::MarkerAction::Rename);
}

void FilterItem::setData(int column, int role, const QVariant& value) {
    // setFont() in refresh() arrives here with Qt::FontRole, so passing other roles on keeps it
    // from being taken for a name edit.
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
