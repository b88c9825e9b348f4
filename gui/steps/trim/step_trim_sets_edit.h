#pragma once
// The edit page of the trim sets step: the kept markers, marked for trimming by
// double-clicking or with "Trim", "Trim All" and "Clear".

#include <vector>

#include "gui/items/marker_list_page.h"
#include "gui/machine/step_tri_sub_states.h"

namespace loomset::gui {

class TrimItem;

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

    const MarkerListPage& ui() const { return ui_; }
    std::vector<TrimItem*> items() const;

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;

private:
    MarkerListPage ui_;
};

}  // namespace loomset::gui
