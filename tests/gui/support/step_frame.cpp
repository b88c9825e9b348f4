/*
 * Builds a wizard window around a step machine and drives it for tests. The WindowFrame
 * constructor lays out the widgets and hands them to the machine; steps are added next, and only
 * then does start() show the window and wait for the machine to run. StepFrame adds a first step
 * that refers to the project's own data, so load() changes the project itself and then touches the
 * files stage.
 */
#include "tests/gui/support/step_frame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "common/widgets/text_edit_logger.h"
#include "gui/items/info_label.h"
#include "gui/model/file_info.h"
#include "gui/model/project.h"
#include "gui/steps/wait/progress_bar.h"
#include "gui/steps/wait/step_wait_bar.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

fs::path examples_dir() {
    // Goes up two levels from the test data folder: /r/tests/data gives /r/examples. A trailing
    // slash in the macro would use up one of the two steps.
    return fs::path(LOOMSET_TEST_DATA_DIR).parent_path().parent_path() / "examples";
}

std::vector<std::string> example_names() {
    return {"COI.fas", "16S.phy", "nuclear.zip"};
}

std::vector<fs::path> example_files() {
    std::vector<fs::path> files;
    for (const auto& name : example_names())
        files.push_back(examples_dir() / name);
    return files;
}

QStringList example_paths() {
    QStringList paths;
    for (const auto& file : example_files())
        paths << qpath(file);
    return paths;
}

QStringList shown_rows(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

QTreeWidgetItem* shown_row(const QTreeWidget* list, const QString& text) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text) return list->topLevelItem(i);
    return nullptr;
}

QString info_text(const QWidget* page, const char* name) {
    // The page must hold an InfoLabel with this object name: findChild gives null for an unknown
    // one.
    return page->findChild<InfoLabel*>(QLatin1String(name))->text();
}

QString progress_text(const StepWaitBar* page) {
    return page->progress()->label()->text();
}

QString log_text(const StepWaitBar* page) {
    return page->log()->toPlainText();
}

WindowFrame::WindowFrame() {
    loomset::testing::gui_app();
    window.setTitle(QStringLiteral("Loomset"));
    auto* layout = new QVBoxLayout(&window);
    header = new widgets::Header;
    bar = new StepProgressBar;
    footer = new widgets::NavigationFooter;
    auto* body = new QWidget;
    stack = new QStackedLayout(body);
    layout->addWidget(header);
    layout->addWidget(bar);
    layout->addWidget(body, 1);
    layout->addWidget(footer);
    machine = new StepStateMachine(&window, bar, header, footer, stack);
}

bool WindowFrame::start(int width, int height) {
    window.resize(width, height);
    window.show();
    machine->start();
    // start() only schedules the machine; it runs once the event loop turns, which this wait does.
    return gui_wait_until([this] { return machine->isRunning(); });
}

StepFrame::StepFrame() {
    input = machine->addStep<FilesStandIn>(QStringLiteral("input"), QStringLiteral("Files"));
}

bool StepFrame::start(int width, int height) {
    return WindowFrame::start(width, height) && gui_wait_until([this] { return in(input); });
}

std::vector<std::shared_ptr<model::File>> StepFrame::load(const std::vector<fs::path>& paths) {
    std::vector<std::shared_ptr<model::File>> files;
    for (const auto& path : paths)
        files.push_back(input->data.add_file(model::file_info_from_path(path, input->data.samples)));
    // Touched once, after the last file is in, so nothing that reacts to the stage sees half a
    // load.
    input->touch();
    return files;
}

FilesStandIn::FilesStandIn(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack), data(machine->project().data) {}

void FilesStandIn::touch() {
    project().revisions.touch(model::Stage::Files);
}

bool WindowFrame::in(const QAbstractState* state) const {
    // The configuration is a set of non-const pointers; the cast only serves the look-up and
    // changes nothing.
    return machine->configuration().contains(const_cast<QAbstractState*>(state));
}

void WindowFrame::go(const char* button, const QAbstractState* to, int ms) {
    footer->button(button)->click();
    // A failed ASSERT returns from go() alone, so the calling test carries on unless it checks for
    // a fatal failure.
    ASSERT_TRUE(gui_wait_until([this, to] { return in(to); }, ms)) << button;
}

void WindowFrame::activate() {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void WindowFrame::settle() {
    loomset::testing::gui_settle();
}

}  // namespace loomset::gui::testing
