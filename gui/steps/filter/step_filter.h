#pragma once
// The Markers step: one flat list of every marker of every loaded file, where the user marks
// markers for renaming or deletion. Nothing in the data changes here: decisions go to the
// shared marker records, and on leaving the step into the project's `translation`.
// Next is refused while every marker is marked for deletion.

#include "gui/items/marker_list_page.h"
#include "gui/machine/step_state.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/concatenation.h"
#include "gui/model/translation.h"

namespace loomset::gui {

class StepFilter : public StepState {
    Q_OBJECT

public:
    StepFilter(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Filter Markers"); }
    std::optional<QString> description() const override { return QStringLiteral("Rename or delete markers"); }

    void cog() override;
    void clear() override;

    // Start editing the name of the current row.
    void handleRename();
    // Delete / clear every selected row, then update the summary.
    void handleDelete();
    void handleClear();
    // Next passes while at least one marker is not marked for deletion; otherwise the user is told.
    bool filterNext();

    const MarkerListPage& ui() const { return ui_; }

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;

private:
    void buildList();
    void showNothingLeft();
    std::vector<std::shared_ptr<model::Charset>> rowCharsets() const;

    MarkerListPage ui_;
};

}  // namespace loomset::gui
