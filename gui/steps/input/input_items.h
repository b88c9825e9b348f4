#pragma once
// The rows of the Files page: one FileItem per loaded file, with one CharsetItem per marker
// below it, both bound to the model's shared records.

#include <memory>

#include "gui/items/model_binding.h"
#include "gui/items/model_item.h"
#include "gui/model/charset.h"
#include "gui/model/file.h"
#include "gui/steps/charset_binding.h"

namespace loomset::gui {

// name, format, samples_len, nucleotides, missing, uniform: columns 0 to 5.
const ItemFields& inputFields();

// A file record seen as attributes. The Files page only reads.
class FileBinding : public ModelBinding {
public:
    explicit FileBinding(std::shared_ptr<model::File> file) : file_(std::move(file)) {}
    std::optional<QVariant> get(const QString& name) const override;
    bool set(const QString&, const QVariant&) override { return false; }
    const std::shared_ptr<model::File>& file() const { return file_; }

private:
    std::shared_ptr<model::File> file_;
};

// Rows of the Files page order texts by what they show (the same as the record's text), which
// spares a conversion of the record's text for every comparison of a sort.
class InputItem : public ModelItem {
public:
    using ModelItem::ModelItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

class FileItem : public InputItem {
public:
    // Without a parent the row waits to be added to a list.
    FileItem(QTreeWidget* parent, std::shared_ptr<model::File> file);
    const std::shared_ptr<model::File>& file() const { return binding_->file(); }

private:
    FileBinding* binding_;
};

class CharsetItem : public InputItem {
public:
    CharsetItem(QTreeWidgetItem* parent, std::shared_ptr<model::Charset> charset);
    const std::shared_ptr<model::Charset>& charset() const { return binding_->charset(); }

private:
    CharsetBinding* binding_;
};

// A file row with one child row per marker, in reading order, not yet in a list (so that a
// whole load goes in at once); cells aligned as the list's header.
FileItem* fileRows(const std::shared_ptr<model::File>& file);

}  // namespace loomset::gui
