#pragma once
// The Export step's options page: the output scheme, the compression, the timestamp in the
// name, and the parameters of the writer that the run writes with. The writer lives as long as
// the window; changing the scheme or the compression replaces it with a fresh one.

#include <memory>
#include <optional>
#include <string>

#include "gui/machine/step_tri_sub_states.h"
#include "gui/model/export_plan.h"
#include "library/writers/file_writer.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QVBoxLayout;

namespace loomset::param {
class Model;
class PlainView;
}  // namespace loomset::param

namespace loomset::gui {

class StepExport;

class StepExportEdit : public StepTriStateEdit {
    Q_OBJECT

public:
    explicit StepExportEdit(StepExport* step);
    ~StepExportEdit() override;

    std::optional<QString> description() const override { return QStringLiteral("Configure output"); }

    // A fresh writer for the scheme in the container the compression allows, with its defaults.
    void infer_writer();
    void scheme_changed();
    void compression_changed();

    model::FileScheme currentScheme() const;
    model::FileCompression currentCompression() const;
    // "{scheme text} (*{extension})" for the save dialog.
    QString infer_dialog_filter() const;
    std::string infer_base_name() const;
    std::string get_time_string(const std::optional<std::string>& timestamp = std::nullopt) const;

    // The run writes with this very instance.
    std::unique_ptr<FileWriter> writer;

    QComboBox* scheme = nullptr;
    QComboBox* compression = nullptr;
    QCheckBox* timestamp = nullptr;
    param::PlainView* param_view = nullptr;
    // Where the extra options of the export (validation, exclusion, trees) join the left column.
    QVBoxLayout* extras = nullptr;

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    StepExport* exportStep() const;
};

}  // namespace loomset::gui
