#pragma once
// Hooks for scripts that drive the real program (not for users), switched on by environment
// variables:
//   LOOMSET_FIRST_FRAME=1       print "first-frame NS" (wall clock) once the window's first
//                               frame is painted, then quit: bench/gui-startup.
//   LOOMSET_SCREENSHOT=FILE.png save a picture of the window once it has settled, then quit:
//                               scripts/screenshots.sh. With input paths on the command line,
//                               the picture is taken once they are loaded.
//   LOOMSET_SCREENSHOT_STEP=KEY with LOOMSET_SCREENSHOT: press Next until the step KEY (such as
//                               "filter") is shown before taking the picture.
//   LOOMSET_SCREENSHOT_CLICK=A,B with LOOMSET_SCREENSHOT_STEP: on each page on the way, and on
//                               the last, click the shown buttons of these object names (such
//                               as "strategy_fftns1,alignAll").
//   LOOMSET_SCREENSHOT_SAVE=PATH with LOOMSET_SCREENSHOT_STEP: the export's save dialog is
//                               answered with PATH (so the walk can reach the Done page).
//   LOOMSET_STEP_TRACE=1        print "loaded" once the command-line paths are loaded and
//                               "step KEY" each time a step is entered: scripts that drive the
//                               window with the keyboard (scripts/keyboard-export.sh).
//   LOOMSET_IMPORT_PROBE=1      measure the load of the command-line paths: print
//                               "import-probe SECONDS STALL_MS FILES MARKERS STALL_AT_MS" once it
//                               has ended (STALL_MS: the longest gap between the firings of a
//                               10 ms timer on the window's thread, from the first frame to the
//                               end of the load; STALL_AT_MS: when that gap ended, counted like
//                               SECONDS from the start of the load), then quit: bench/gui-import.

namespace loomset::gui {
class Main;
}

namespace loomset::app {

void installProbes(gui::Main& window);

}  // namespace loomset::app
