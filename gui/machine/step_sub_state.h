#pragma once
// Base of every step and of every page of a step: it builds its page when the page is first
// needed (on first entry, or when someone asks for it), and on entry shows it, sets the
// header's texts, the footer's mode and the step bar's status.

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

    // Second half of construction, where virtual calls reach the subclass: measures this
    // state's texts in the header. The page itself is left to ensureDrawn(), so that start-up
    // builds only the page it shows. Whoever creates a state calls it once, right after the
    // constructor.
    virtual void build();

    // Builds the page (draw()) and adds it to its stack, the first time only; returns it. Entry
    // calls it; so does whatever reaches a page's widgets before the page has been shown.
    QWidget* ensureDrawn();
    bool drawn() const { return drawn_; }

    // Header texts while this state is active; neither: the tool's own banner.
    virtual std::optional<QString> title() const { return std::nullopt; }
    virtual std::optional<QString> description() const { return std::nullopt; }

    // The page shown on entry (the one draw() made, unless a state shows another's), built on
    // demand.
    virtual QWidget* page() { return ensureDrawn(); }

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

    // Where the page goes; a page of a step with work goes in its step's own stack instead.
    QStackedLayout* const stack;
    // Null until the page is drawn.
    QWidget* widget = nullptr;
    std::optional<widgets::NavigationFooter::Mode> navMode;
    std::optional<StepProgressBar::Status> progStatus;

protected:
    virtual QWidget* draw();
    // The stack the page is added to when drawn.
    virtual QStackedLayout* pageStack() { return stack; }
    void onEntry(QEvent* event) override;

private:
    int timestamp_ = -1;
    bool drawn_ = false;
};

}  // namespace loomset::gui
