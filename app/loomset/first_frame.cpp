/*
 * Watches a window through an event filter until its first paint event, then runs the callback
 * from a zero-length timer, once control is back in the event loop. The callback therefore needs a
 * running event loop, and it runs once at most.
 */
#include "first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>

namespace loomset::app {

namespace {

class FirstFrameFilter : public QObject {
public:
    // The window is the parent and deletes the filter, so onFirstFrame keeps no pointer to it. If
    // the window goes first, the callback is dropped.
    FirstFrameFilter(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // Runs once the paint that is starting now has been flushed to the window.
            QTimer::singleShot(0, this, then_);
        }
        // Lets every event through, so the window still paints.
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

}  // namespace

void onFirstFrame(QWidget* window, std::function<void()> then) {
    new FirstFrameFilter(window, std::move(then));
}

long long wallClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace loomset::app
