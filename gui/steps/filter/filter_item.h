#pragma once
// A row of the Markers page: one marker of the shared model, shown by its pending name, with
// its pending action. Renaming, deleting and clearing write through to the marker's record,
// so the later pages see the decision at once.

#include <memory>

#include "gui/items/model_binding.h"
#include "gui/items/model_item.h"
#include "gui/model/charset.h"
#include "gui/steps/charset_binding.h"

namespace loomset::gui {

// display_name, action, samples_len, nucleotides, missing, uniform: columns 0 to 5.
const ItemFields& filterFields();

class FilterItem : public ModelItem {
public:
    FilterItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset);

    const std::shared_ptr<model::Charset>& charset() const { return binding_->charset(); }

    void rename(const QString& text);
    void remove();
    void clear();
    // Name and action cells, fonts and tags from the marker's pending name.
    void refresh();

    // A committed edit of the name cell follows the editing rules (an empty text is refused;
    // a text other than the shown name renames); other columns cannot be edited.
    void setData(int column, int role, const QVariant& value) override;

private:
    CharsetBinding* binding_;
};

}  // namespace loomset::gui
