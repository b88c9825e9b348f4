#pragma once
// What moves the wizard: the footer's buttons (Back, Next, Exit, Cancel, New), the end of a
// step's work (Done, Fail) and a step passing itself over (Skip).

#include <QEvent>
#include <QObject>
#include <QVariantList>
#include <optional>

namespace loomset {
namespace gui {
Q_NAMESPACE

enum class NavigateAction { Back, Next, Exit, Done, Fail, Cancel, New, Skip };
Q_ENUM_NS(NavigateAction)

// A view of a machine event: the action it carries when it is a navigation signal, and the
// signal's further arguments. Start-up and plain signals of a step carry no action.
class NavigateEvent {
public:
    explicit NavigateEvent(const QEvent* event);
    std::optional<NavigateAction> action() const { return action_; }
    const QVariantList& arguments() const { return arguments_; }
    bool backwards() const { return action_ == NavigateAction::Back; }

private:
    std::optional<NavigateAction> action_;
    QVariantList arguments_;
};

}  // namespace gui
}  // namespace loomset
