#pragma once
// Base of every step and of every page of a step: it builds its page once, and on entry shows
// it, sets the header's texts, the footer's mode and the step bar's status.

#include <QState>
#include <optional>

#include "common/widgets/navigation_footer.h"
#include "gui/step_progress_bar/step_progress_bar.h"

class QStackedLayout;
class QWidget;

namespace loomset::widgets {
class Header;
}

namespace loomset::gui::model {
class Project;
}

namespace loomset::gui {

class StepStateMachine;

class StepSubState : public QState {
    Q_OBJECT

public:
    StepSubState(QState* parent, QStackedLayout* stack);

    // Second half of construction, where virtual calls reach the subclass: builds the page,
    // adds it to the stack and measures this state's texts in the header. Whoever creates a
    // state calls it once, right after the constructor.
    virtual void build();

    // Header texts while this state is active; neither: the tool's own banner.
    virtual std::optional<QString> title() const { return std::nullopt; }
    virtual std::optional<QString> description() const { return std::nullopt; }

    // The page shown on entry (the one draw() made, unless a state shows another's).
    virtual QWidget* page() const { return widget; }

    int timestamp_set();
    int timestamp_get() const { return timestamp_; }
    // Resets the state's data and widgets.
    virtual void clear() {}

    StepStateMachine* stateMachine() const;
    // What the wizard has loaded and decided: the machine's project.
    model::Project& project() const;
    StepProgressBar* stepProgressBar() const;
    widgets::Header* header() const;
    widgets::NavigationFooter* footer() const;

    QStackedLayout* const stack;
    QWidget* widget = nullptr;
    std::optional<widgets::NavigationFooter::Mode> navMode;
    std::optional<StepProgressBar::Status> progStatus;

protected:
    virtual QWidget* draw();
    void onEntry(QEvent* event) override;

private:
    int timestamp_ = -1;
};

}  // namespace loomset::gui
