// loomset: the wizard. Every argument is an input path, loaded as if dropped on the Files page.

#include "gui/main/run.h"
#include "probes.h"

int main(int argc, char** argv) {
    return loomset::gui::run(argc, argv, loomset::app::installProbes);
}
