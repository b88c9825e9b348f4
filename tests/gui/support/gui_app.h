#pragma once
// The one QApplication of the gui_tests runner, made by a GoogleTest environment before the
// first test (offscreen unless QT_QPA_PLATFORM says otherwise), in the Fusion style the
// program uses, and helpers to wait on its event loop.

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <functional>

namespace loomset::testing {

// The runner's application (created before any test runs).
QApplication* gui_app();

// Processes events until `done()` holds or `ms` have passed; returns `done()`. Prefer
// QTRY_VERIFY-style waiting on a condition to fixed sleeps.
bool gui_wait_until(const std::function<bool()>& done, int ms = 10000);

// Runs the event loop for `ms` with nothing to wait for: only for checks that something does
// NOT happen (a page stays, no second box comes), where no condition can end the wait early.
// Queued boxes and navigation run within a few event-loop turns, well inside the bound.
void gui_settle(int ms = 50);

// A double-click at `at` on `widget` as the system delivers it (press, release, double-click,
// release): QTest's own sends the double-click event alone, which a view ignores without the
// press before it.
void gui_double_click(QWidget* widget, QPoint at);

}  // namespace loomset::testing
