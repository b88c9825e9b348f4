#pragma once
// A row of the align sets page: one kept marker of the shared model and whether it is marked
// for alignment. Marking writes through to the marker's record (Charset.aligned), so the mark
// survives a rebuild of the list and reaches the later steps.

#include <memory>

#include "gui/items/model_item.h"
#include "gui/model/charset.h"
#include "gui/steps/charset_binding.h"

namespace loomset::gui {

// display_name, align_action, samples_len, nucleotides, missing, uniform: columns 0 to 5.
const ItemFields& alignFields();

class AlignItem : public ModelItem {
public:
    // The tag counted by the view: marked rows.
    static const QString kAligned;

    AlignItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset);

    const std::shared_ptr<model::Charset>& charset() const { return binding_->charset(); }
    bool marked() const { return charset()->aligned; }
    void setMarked(bool marked);
    void toggle() { setMarked(!marked()); }

private:
    // Action cell, bold name and tag from the mark.
    void refresh();

    CharsetBinding* binding_;
};

}  // namespace loomset::gui
