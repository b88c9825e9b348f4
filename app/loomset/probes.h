#pragma once
// Hooks for scripts that drive the real program (not for users), switched on by environment
// variables:
//   LOOMSET_FIRST_FRAME=1       print "first-frame NS" (wall clock) once the window's first
//                               frame is painted, then quit: bench/gui-startup.
//   LOOMSET_SCREENSHOT=FILE.png save a picture of the window once it has settled, then quit:
//                               scripts/screenshots.sh.

namespace loomset::gui {
class Main;
}

namespace loomset::app {

void installProbes(gui::Main& window);

}  // namespace loomset::app
