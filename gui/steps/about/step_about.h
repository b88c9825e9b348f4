#pragma once
// The first page: what Loomset does and how to cite it. The header shows the tool's banner.

#include "gui/machine/step_state.h"

namespace loomset::gui {

class StepAbout : public StepState {
    Q_OBJECT

public:
    StepAbout(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

protected:
    QWidget* draw() override;
};

}  // namespace loomset::gui
