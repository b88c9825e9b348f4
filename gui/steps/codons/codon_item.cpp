/*
 * Shows a marker's codon choice as a row and writes edits back to it. Each operation changes the
 * choice and then calls refresh(), which copies `split` to the marker, refills the cells and
 * updates the font and tag. The item and its CodonBinding hold copies of one CodonRow that point
 * at the same choice, so the binding reads a change without being told of it.
 */
#include "gui/steps/codons/codon_item.h"

#include "gui/items/model_binding.h"
#include "gui/items/tree_widget.h"

namespace loomset::gui {

namespace {

const QString kSplit = QStringLiteral("split");

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The row's attributes, read from the marker and its choice.
class CodonBinding : public ModelBinding {
public:
    explicit CodonBinding(model::CodonRow row) : row_(std::move(row)) {}

    std::optional<QVariant> get(const QString& name) const override {
        const auto& c = *row_.choice;
        if (name == "name") return text(row_.charset->name);
        if (name == "display_name") return text(row_.charset->display_name());
        if (name == "split") return c.split;
        if (name == "code") return c.code.id();
        if (name == "frame") return value(c.frame);
        if (name == "names") return QStringList{text(c.names[0]), text(c.names[1]), text(c.names[2])};
        if (name == "naming") return QString::fromLatin1(model::codon_naming_text(c.naming));
        // A row that is not a subset shows "-" and blank code and frame cells, while its choice
        // keeps those values: `code` and `frame` still return them.
        if (name == "codon_action") return c.split ? QStringLiteral("Subset") : QStringLiteral("-");
        if (name == "code_name") return c.split ? text(c.code.name()) : QString();
        if (name == "frame_label") return c.split ? text(label(c.frame)) : QString();
        return std::nullopt;
    }
    // Changes go through CodonItem's operations, never through attribute writes.
    bool set(const QString&, const QVariant&) override { return false; }

private:
    model::CodonRow row_;
};

}  // namespace

const ItemFields& codonFields() {
    static const ItemFields fields{"display_name", "codon_action", "code_name", "frame_label", "naming"};
    return fields;
}

// The binding is built from a copy of `row` before the move into `row_`, because the base is
// initialized first; the move can't empty what the binding reads.
CodonItem::CodonItem(QTreeWidget* parent, model::CodonRow row)
    : ModelItem(parent, codonFields(), std::make_shared<CodonBinding>(row)), row_(std::move(row)) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    // Made before the first refresh(), which sets this tag.
    tag_new(kSplit);
    // A kept marker comes with the choice made on an earlier visit.
    refresh();
}

void CodonItem::clear() {
    row_.choice->clear();
    refresh();
}

void CodonItem::subset() {
    row_.choice->subset();
    refresh();
}

void CodonItem::toggle() {
    row_.choice->toggle();
    refresh();
}

void CodonItem::setNames(const CodonNames& names) {
    row_.choice->set_names(names);
    refresh();
}

void CodonItem::setCode(GeneticCode code) {
    row_.choice->code = code;
    refresh();
}

void CodonItem::setFrame(ReadingFrame frame) {
    row_.choice->frame = frame;
    refresh();
}

void CodonItem::setNaming(model::CodonNaming naming) {
    row_.choice->set_naming(naming);
    refresh();
}

void CodonItem::apply(const model::CodonDialogValues& values) {
    model::apply_values(*row_.choice, values);
    refresh();
}

void CodonItem::setData(int column, int role, const QVariant& value) {
    // Other roles pass through, among them the font that refresh() sets: setFont() comes back here
    // as a FontRole write.
    if (role != Qt::EditRole) {
        ModelItem::setData(column, role, value);
        return;
    }
    // toInt() gives 0 for a value that is not a number. In the naming column 1 picks
    // kCodonNamingChoices[1], and a position outside the list leaves the choice as it is.
    const int chosen = value.toInt();
    if (column == 2) {
        setCode(GeneticCode(chosen));
    } else if (column == 3) {
        setFrame(reading_frame_from_int(chosen));
    } else if (column == 4 && chosen >= 0 && chosen < int(model::kCodonNamingChoices.size())) {
        setNaming(model::kCodonNamingChoices[static_cast<std::size_t>(chosen)]);
    }
    // The new cell text can move the row in a sorted list, so it is brought back into view.
    if (auto* tree = treeWidget()) tree->scrollToItem(this);
}

void CodonItem::refresh() {
    row_.charset->split = row_.choice->split;
    updateFields();
    QFont name = font(0);
    name.setBold(row_.choice->split);
    setFont(0, name);
    tag_set(kSplit, row_.choice->split);
}

}  // namespace loomset::gui
