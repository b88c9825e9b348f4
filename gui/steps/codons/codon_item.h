#pragma once
// A row of the Codons page: one kept marker with its codon choice (kept in the step's model
// by the marker's name as read). A subset row has a bold name and the tag `split`, so the list
// counts the subset rows; the choice's `split` is mirrored into the marker's record.

#include <memory>

#include "gui/items/model_item.h"
#include "gui/model/codon_choices.h"

namespace loomset::gui {

// display_name, codon_action, code_name, frame_label, naming: columns 0 to 4.
const ItemFields& codonFields();

class CodonItem : public ModelItem {
public:
    CodonItem(QTreeWidget* parent, model::CodonRow row);

    const model::Charset& charset() const { return *row_.charset; }
    const model::CodonChoice& choice() const { return *row_.choice; }
    bool isSubset() const { return row_.choice->split; }

    void clear();
    void subset();
    void toggle();
    void setNames(const CodonNames& names);
    void setCode(GeneticCode code);
    void setFrame(ReadingFrame frame);
    void setNaming(model::CodonNaming naming);
    // The options dialog's OK.
    void apply(const model::CodonDialogValues& values);

    // An edit of the code, frame or naming cell carries the chosen entry's value: the code's
    // id, the frame's number or the naming's position in kCodonNamingChoices.
    void setData(int column, int role, const QVariant& value) override;

private:
    // Cells, boldness, the tag, and the marker's `split` flag, after every change.
    void refresh();

    model::CodonRow row_;
};

}  // namespace loomset::gui
