/*
 * Supplies the rows of the file list: a binding answers lookups by field name from a shared file
 * record, and the row classes show those fields in columns. The order of names in inputFields()
 * fixes the column numbers that sorting and alignment rely on. fileRows() joins the parts into one
 * detached tree per file.
 */
#include "gui/steps/input/input_items.h"

#include "gui/items/field_format.h"

namespace loomset::gui {

const ItemFields& inputFields() {
    static const ItemFields fields{"name", "format", "samples_len", "nucleotides", "missing", "uniform"};
    return fields;
}

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// A name that is not known gives nullopt, while a file without a format gives a null string, so
// the two cases stay apart.
std::optional<QVariant> FileBinding::get(const QString& name) const {
    const auto& f = *file_;
    if (name == "name") return text(f.name());
    if (name == "path") return text(f.path.string());
    if (name == "format") return f.format ? text(*f.format) : QString();
    if (name == "samples_len") return QVariant::fromValue(qlonglong(f.samples_len()));
    if (name == "nucleotides") return QVariant::fromValue(qlonglong(f.nucleotides()));
    if (name == "characters") return QVariant::fromValue(qlonglong(f.characters));
    if (name == "missing") return f.missing();
    if (name == "uniform") return text(f.uniform);
    return std::nullopt;
}

bool InputItem::operator<(const QTreeWidgetItem& other) const {
    auto* tree = treeWidget();
    // The sort column belongs to the tree, so a detached row falls back to -1.
    const int column = tree ? tree->sortColumn() : -1;
    const QString field = fields().field(column);
    if (field == "name" || field == "format" || field == "uniform")
        return compareFields(text(column), other.text(column)) < 0;
    return ModelItem::operator<(other);
}

// The base is built first, so model() already returns the binding made here; the cast holds only
// while that object is a FileBinding.
FileItem::FileItem(QTreeWidget* parent, std::shared_ptr<model::File> file)
    : InputItem(parent, inputFields(), std::make_shared<FileBinding>(std::move(file))),
      binding_(static_cast<FileBinding*>(model())) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QFont bold = font(0);
    bold.setBold(true);
    setFont(0, bold);
}

CharsetItem::CharsetItem(QTreeWidgetItem* parent, std::shared_ptr<model::Charset> charset)
    : InputItem(parent, inputFields(), std::make_shared<CharsetBinding>(std::move(charset))),
      binding_(static_cast<CharsetBinding*>(model())) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

namespace {

// Rows made outside a list cannot copy the header's alignment: Name and Format left, numbers right.
void align(QTreeWidgetItem* item) {
    for (int column = 0; column < inputFields().size(); ++column)
        item->setTextAlignment(column, (column < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

}  // namespace

// The marker rows are children of the file row and are deleted with it. The caller owns the file
// row until a list takes it.
FileItem* fileRows(const std::shared_ptr<model::File>& file) {
    auto* row = new FileItem(nullptr, file);
    align(row);
    for (const auto& [name, charset] : file->charsets)
        align(new CharsetItem(row, charset));
    return row;
}

}  // namespace loomset::gui
