#pragma once
// The program's entry: the application in the Fusion style, the window with the command-line
// paths, and the event loop.

#include <functional>

namespace loomset::gui {

class Main;

// Every argument after the program's name is an input path; there are no options. `ready`,
// when given, runs once the window is shown, before the event loop starts. Returns the
// loop's exit code (1 when the window cannot be built, for instance a missing resource).
int run(int argc, char** argv, const std::function<void(Main&)>& ready = {});

}  // namespace loomset::gui
