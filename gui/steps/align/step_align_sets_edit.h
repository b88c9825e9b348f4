#pragma once
// The edit page of the align sets step: the kept markers, which the user marks for alignment.
// Marks live on the shared marker records, so they survive rebuilding the list.

#include <QTreeWidgetItem>

#include "gui/items/marker_list_page.h"
#include "gui/machine/step_tri_sub_states.h"

namespace loomset::gui {

class StepAlignSets;

class StepAlignSetsEdit : public StepTriStateEdit {
    Q_OBJECT

public:
    explicit StepAlignSetsEdit(StepAlignSets* step);

    std::optional<QString> description() const override {
        return QStringLiteral("Select which markers to align");
    }

    // Mark / unmark every selected row; select every row and mark it.
    void handleAlign();
    void handleClear();
    void handleAlignAll();
    // Double-click or Enter on a row.
    void handleActivated(QTreeWidgetItem* item);

    // Number of marked rows (the "Selected" count).
    int selectedCount() const;
    void clear() override;
    const MarkerListPage& ui() const { return ui_; }

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    StepAlignSets* alignStep() const;

    MarkerListPage ui_;
};

}  // namespace loomset::gui
