/*
 * Lets a Cancel through on its second pass, with `confirmed_` carrying the user's Yes from ask()
 * to the next filter() call.
 */
#include "gui/steps/cancel_question.h"

#include <QMessageBox>
#include <utility>

#include "common/widgets/tool_dialog.h"
#include "gui/machine/step_state_machine.h"
#include "gui/machine/step_tri_state.h"
#include "gui/machine/step_tri_sub_states.h"

namespace loomset::gui {

bool CancelQuestion::filter() {
    // The exchange uses the answer up, so one Yes passes one Cancel and a later one asks again.
    if (std::exchange(confirmed_, false)) return true;
    QMetaObject::invokeMethod(
        step_, [this] { ask(); }, Qt::QueuedConnection);
    return false;
}

void CancelQuestion::ask() {
    auto* window = qobject_cast<widgets::ToolDialog*>(step_->stateMachine()->parent());
    if (!window || !step_->wait()->active()) return;
    if (window->questionNo(question_) != QMessageBox::Yes) return;
    // The work may have ended while the question was open.
    if (!step_->wait()->active()) return;
    // Must be set before navigate(), whose Cancel is tested by filter() again.
    confirmed_ = true;
    step_->stateMachine()->navigate(NavigateAction::Cancel);
}

}  // namespace loomset::gui
