#pragma once
// The frame the step tests drive their steps in: a tool dialog titled "Loomset" with the
// header, the step bar, the page stack and the footer around a StepStateMachine. A fixture adds
// its steps, then start()s. StepFrame's first step stands in for the Files step. Beside it, the
// look-ups the step and wizard tests share: the example files, rows by marker name, the texts
// of summaries and wait pages.

#include <QAbstractState>
#include <QStackedLayout>
#include <QStringList>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/tool_dialog.h"
#include "gui/machine/step_state.h"
#include "gui/machine/step_state_machine.h"
#include "gui/model/concatenation.h"
#include "gui/step_progress_bar/step_progress_bar.h"

namespace loomset::gui {
class StepWaitBar;
}

namespace loomset::gui::testing {

// The repository's examples/ folder, the names of its three inputs and their paths.
std::filesystem::path examples_dir();
std::vector<std::string> example_names();
std::vector<std::filesystem::path> example_files();
QStringList example_paths();

inline QString qpath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The top-level row of `list` of type Item for the marker `name` as read (the row may show
// another name after a rename).
template <class Item>
Item* marker_row(const QTreeWidget* list, const std::string& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* item = dynamic_cast<Item*>(list->topLevelItem(i));
        if (!item) continue;
        // Some rows hold their marker by pointer, some by reference.
        if constexpr (requires { item->charset()->name; }) {
            if (item->charset()->name == name) return item;
        } else {
            if (item->charset().name == name) return item;
        }
    }
    return nullptr;
}
// Column-0 texts of the top-level rows as shown, and the first row showing `text`.
QStringList shown_rows(const QTreeWidget* list);
QTreeWidgetItem* shown_row(const QTreeWidget* list, const QString& text);
// The text of the summary line (an InfoLabel) called `name` on `page`.
QString info_text(const QWidget* page, const char* name);
// A wait page's progress line and log.
QString progress_text(const StepWaitBar* page);
QString log_text(const StepWaitBar* page);

// Stands in for the Files step: a plain step over the project's inputs; a test changes them and
// touches the files stage as the Files step does after a load or a removal.
class FilesStandIn : public StepState {
public:
    FilesStandIn(const QString& name, StepStateMachine* machine, QStackedLayout* stack);
    model::Concatenation& data;
    void touch();
};

class WindowFrame {
public:
    WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // Shows the window at the given size, starts the machine and waits until it runs.
    bool start(int width = 900, int height = 700);

    bool in(const QAbstractState* state) const;
    bool enabled(const char* name) const {
        return footer->button(name)->isVisible() && footer->button(name)->isEnabled();
    }
    bool hidden(const char* name) const { return !footer->button(name)->isVisible(); }
    // Makes the window active, as double-clicks and key presses need it (a test failure if not).
    void activate();
    // Presses a footer button and waits until `to` is entered (a test failure when it is not).
    void go(const char* button, const QAbstractState* to, int ms = 10000);
    // Lets queued boxes and navigation run (see gui_settle).
    void settle();

    widgets::ToolDialog window;
    widgets::Header* header = nullptr;
    StepProgressBar* bar = nullptr;
    widgets::NavigationFooter* footer = nullptr;
    QStackedLayout* stack = nullptr;
    StepStateMachine* machine = nullptr;
};

class StepFrame : public WindowFrame {
public:
    StepFrame();

    // Shows the window, starts the machine and waits for the Files stand-in.
    bool start(int width = 900, int height = 700);
    // What the Files step does after a load: the files join the model, then the files stage
    // moves on. Returns the files in the order of `paths`.
    std::vector<std::shared_ptr<model::File>> load(const std::vector<std::filesystem::path>& paths);

    FilesStandIn* input = nullptr;
};

}  // namespace loomset::gui::testing
