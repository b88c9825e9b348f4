#pragma once
// The wizard window as a user starts it from the command line with the example files
// (examples/COI.fas, 16S.phy, nuclear.zip), shown and loaded, with the moves the whole-wizard
// tests make: look a step up by key, press Next and wait for a state.

#include <QAbstractState>
#include <QStringList>
#include <filesystem>

#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"

namespace loomset::gui::testing {

// The repository's examples/ folder and the paths of its three inputs.
std::filesystem::path examples_dir();
QStringList example_paths();

class ExampleWizard {
public:
    // Opens the window on `paths` (the example files by default) and waits until the Files
    // step has loaded them and Next is enabled; `loaded` tells whether it did.
    explicit ExampleWizard(const QStringList& paths = example_paths());

    template <class Step>
    Step* step(const char* key) const {
        return static_cast<Step*>(window.machine->states.at(QString::fromLatin1(key)));
    }
    // Whether `state` is in the machine's configuration.
    bool in(const QAbstractState* state) const;
    // Waits for Next to be enabled, presses it and waits until `to` is entered.
    bool next(const QAbstractState* to, int ms = 10000);
    // Presses Back and waits until `to` is entered.
    bool back(const QAbstractState* to, int ms = 10000);

    Main window;
    bool loaded = false;
};

}  // namespace loomset::gui::testing
