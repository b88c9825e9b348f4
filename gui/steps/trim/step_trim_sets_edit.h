#pragma once
// The edit page of the trim sets step: the kept markers, marked for trimming by
// double-clicking or with "Trim", "Trim All" and "Clear".

#include <functional>
#include <vector>

#include "gui/machine/step_tri_sub_states.h"

namespace loomset::widgets {
class PushButton;
}

namespace loomset::gui {

class InfoLabel;
class TreeWidget;
class TrimItem;
class ViewSearchWidget;

class StepTrimSetsEdit : public StepTriStateEdit {
    Q_OBJECT

public:
    explicit StepTrimSetsEdit(StepTriState* step);

    std::optional<QString> description() const override {
        return QStringLiteral("Select which markers to trim");
    }

    void handleTrimAll();
    void handleTrim();
    void handleClear();
    void handleActivated(TrimItem* item);
    // Rebuilds the list from the kept markers of the model.
    void buildList();
    void clear() override;

    TreeWidget* list = nullptr;
    widgets::PushButton* trimAllButton = nullptr;
    widgets::PushButton* trimButton = nullptr;
    widgets::PushButton* clearButton = nullptr;
    ViewSearchWidget* search = nullptr;
    InfoLabel* markers = nullptr;
    InfoLabel* selected = nullptr;
    std::vector<TrimItem*> items() const;

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    void updateSummary();
    // Marks or unmarks every selected row and shows the last one.
    void markSelected(bool trimmed);
};

}  // namespace loomset::gui
