#pragma once
// The Export step's options page: the output scheme, the compression, the timestamp in the
// name, and the parameters of the writer that the run writes with. The writer lives as long as
// the window; changing the scheme or the compression replaces it with a fresh one.
//
// Below the format, the options of the work that rides along with the export: data
// validation, exclusion of samples with too much missing data, and FastTree trees, which are
// offered only while every kept marker is aligned or of uniform length. These settings, like
// the writer, live as long as the window (New on the last page keeps them).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engines/treebridge/fasttree_params.h"
#include "gui/machine/step_tri_sub_states.h"
#include "gui/model/diagnoser.h"
#include "gui/model/export_schemes.h"
#include "gui/model/marker_cache.h"
#include "library/model/group.h"
#include "library/stats/exclusion.h"
#include "library/writers/file_writer.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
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

    // True when the markers were renamed or deleted, or the sets of aligned or trimmed markers
    // changed, since availability was last computed.
    bool checkGenesChanged() const;
    // Recomputes phyloAvailable and touches the export options stage.
    void updatePhyloAvailable();
    // Shows the tree boxes and their options button, or (trees not available) the warning line
    // instead, with both boxes unchecked.
    void updatePhyloLayout();
    // "FastTree options" is enabled while at least one tree box is checked.
    void handlePhyloUpdate();
    // Each opens its options dialog, modal to the window, anew.
    void handleDiagnoserOptions();
    void handleExclusionOptions();
    void handlePhyloOptions();

    // The run writes with this very instance (the project's).
    std::shared_ptr<FileWriter>& writer;

    QComboBox* scheme = nullptr;
    QComboBox* compression = nullptr;
    QCheckBox* timestamp = nullptr;
    param::PlainView* param_view = nullptr;
    // Where the extra options of the export (validation, exclusion, trees) join the left column.
    QVBoxLayout* extras = nullptr;

    // What the run reads besides the writer (the project's extras).
    model::DiagnoserParams& diagnoserParams;
    ExclusionParams& exclusionParams;
    // The FastTree options as the dialog edits them, and their values as the driver takes
    // them; every edit reaches both at once.
    std::shared_ptr<Group>& phyloParamTree;
    engines::treebridge::FastTreeParams& phyloParams;
    bool phyloAvailable = false;

    QPushButton* diagnoserConfig = nullptr;
    QPushButton* exclusionConfig = nullptr;
    QLabel* phyloWarning = nullptr;
    QCheckBox* phyloConcat = nullptr;
    QCheckBox* phyloAll = nullptr;
    QPushButton* phyloConfig = nullptr;

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    StepExport* exportStep() const;
    void drawExtras();
    // The window the option dialogs are modal to, and its title.
    QWidget* dialogParent() const;
    QString dialogTitle() const;
};

}  // namespace loomset::gui
