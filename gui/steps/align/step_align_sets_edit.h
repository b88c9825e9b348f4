#pragma once
// The edit page of the align sets step: the kept markers, which the user marks for alignment.
// Marks live on the shared marker records, so they survive rebuilding the list.

#include <functional>
#include <vector>

#include <QTreeWidgetItem>

#include "gui/machine/step_tri_sub_states.h"
#include "gui/steps/align/align_page.h"

namespace loomset::gui {

class AlignItem;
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
    const AlignPage& ui() const { return ui_; }

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    StepAlignSets* alignStep() const;
    void buildList();
    void updateSummary();
    // Applies `change` to each row in turn, then shows the last one.
    void forRows(const std::vector<AlignItem*>& rows, const std::function<void(AlignItem*)>& change);

    AlignPage ui_;
};

}  // namespace loomset::gui
