#include "tests/gui/support/step_frame.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "gui/model/file_info.h"
#include "gui/model/project.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {

using loomset::testing::gui_wait_until;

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
    return gui_wait_until([this] { return machine->isRunning(); });
}

StepFrame::StepFrame() {
    input = machine->addStep<FilesStandIn>(QStringLiteral("input"), QStringLiteral("Files"));
}

bool StepFrame::start(int width, int height) {
    return WindowFrame::start(width, height) && gui_wait_until([this] { return in(input); });
}

void StepFrame::load(const std::vector<std::filesystem::path>& paths) {
    for (const auto& path : paths)
        input->data.add_file(model::file_info_from_path(path, input->data.samples));
    input->touch();
}

FilesStandIn::FilesStandIn(const QString& name, StepStateMachine* machine, QStackedLayout* stack)
    : StepState(name, machine, stack), data(machine->project().data) {}

void FilesStandIn::touch() {
    project().revisions.touch(model::Stage::Files);
}

bool WindowFrame::in(const QAbstractState* state) const {
    return machine->configuration().contains(const_cast<QAbstractState*>(state));
}

void WindowFrame::go(const char* button, const QAbstractState* to, int ms) {
    footer->button(button)->click();
    ASSERT_TRUE(gui_wait_until([this, to] { return in(to); }, ms)) << button;
}

void WindowFrame::settle() {
    gui_wait_until([] { return false; }, 50);
}

}  // namespace loomset::gui::testing
