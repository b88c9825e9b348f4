#pragma once
// A row of the trim sets page: one marker of the shared model with its trimming mark, which
// writes through to the marker's record, and whether the marker is taken in aligned form.

#include <functional>
#include <memory>

#include "gui/items/model_item.h"
#include "gui/model/charset.h"
#include "gui/steps/charset_binding.h"

namespace loomset::gui {

// Whether a marker is read in the form the Align step made of it.
using AlignedTest = std::function<bool(const model::Charset&)>;

// display_name, action, samples_len, nucleotides, missing, uniform, alignment: columns 0 to 6.
const ItemFields& trimFields();

// The marker seen by the trim page: "action" is "Trim" or "-", "alignment" "Yes" or "No".
class TrimBinding : public CharsetBinding {
public:
    TrimBinding(std::shared_ptr<model::Charset> charset, AlignedTest aligned)
        : CharsetBinding(std::move(charset)), aligned_(std::move(aligned)) {}
    std::optional<QVariant> get(const QString& name) const override;

private:
    AlignedTest aligned_;
};

class TrimItem : public ModelItem {
public:
    TrimItem(QTreeWidget* parent, std::shared_ptr<model::Charset> charset, AlignedTest aligned);

    const std::shared_ptr<model::Charset>& charset() const { return binding_->charset(); }
    bool marked() const { return charset()->trimmed; }
    void mark(bool trimmed);
    void toggle() { mark(!marked()); }
    // Every cell, the name's weight and the `trimmed` tag from the marker as it is now.
    void refresh();

private:
    TrimBinding* binding_;
};

}  // namespace loomset::gui
