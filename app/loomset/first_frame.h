#pragma once
// Calls back once a top-level widget's first frame has been painted and handed to the
// display. Used by the program's start-up probes and by bench/gui-startup's minimal window.

#include <functional>

class QWidget;

namespace loomset::app {

void onFirstFrame(QWidget* window, std::function<void()> then);

// Wall-clock time (CLOCK_REALTIME) in nanoseconds, comparable with the shell's EPOCHREALTIME.
long long wallClockNs();

}  // namespace loomset::app
