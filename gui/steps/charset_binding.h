#pragma once
// A marker record of the wizard's model seen as row attributes, shared by every page that lists
// markers: what was read (name, counts, uniform) only reads; the decisions of the pages
// (translation, aligned, trimmed, split) write through to the shared record, so the other pages
// see them at once.

#include <memory>

#include "gui/items/model_binding.h"
#include "gui/model/charset.h"

namespace loomset::gui {

class CharsetBinding : public ModelBinding {
public:
    explicit CharsetBinding(std::shared_ptr<model::Charset> charset) : charset_(std::move(charset)) {}
    std::optional<QVariant> get(const QString& name) const override;
    bool set(const QString& name, const QVariant& value) override;
    const std::shared_ptr<model::Charset>& charset() const { return charset_; }

private:
    std::shared_ptr<model::Charset> charset_;
};

}  // namespace loomset::gui
