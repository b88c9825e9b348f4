#include "gui/main/main_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QStackedLayout>
#include <QTimer>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/resources.h"
#include "gui/machine/step_state.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/palette.h"
#include "gui/main/step_registry.h"
#include "gui/model/project.h"
#include "gui/step_progress_bar/step_progress_bar.h"

namespace loomset::gui {

namespace resources = widgets::resources;

namespace {

QString hex(const char* name) {
    return namedColor(QLatin1String(name)).name();
}

// The step bar's font: the application's at 12 px, bold, spaced.
QFont stepBarFont() {
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

}  // namespace

Main::Main(const QStringList& files, QWidget* parent) : ToolDialog(parent) {
    setTitle(QStringLiteral("Loomset"));
    setWindowTitle(title());
    // After the first frame: reading the .ico loads two image plugins, a few milliseconds of
    // start-up that the window manager does not need before the window shows.
    QTimer::singleShot(0, this, [this] { setWindowIcon(QIcon(resources::get("gui", "logos/loomset.ico"))); });
    resize(860, 600);
    skin();
    draw();
    cog(files);
}

Main::~Main() {
    // The steps read the project to their end: they go first.
    delete machine;
    machine = nullptr;
}

void Main::skin() {
    QApplication::setPalette(makePalette());
    colormap_icon = {{"#000", hex("black")}, {"#f00", hex("red")}, {"#f88", hex("pink")}};
    colormap_icon_light = {{"#000", hex("gray")}, {"#ff0000", hex("red")}, {"#ffa500", hex("pink")}};
}

void Main::draw() {
    header = new widgets::Header;
    header->setMinimumHeight(66);
    header->setLogoTool(
        widgets::VectorPixmap(resources::get("gui", "logos/loomset.svg"), QSize(44, 44), colormap_icon));
    header->setLogoProject(QPixmap(resources::get("logos/morvane-logo-64px.png")));
    header->setTool(title(), QStringLiteral("by the Morvane team"),
                    QStringLiteral("Sequence alignment file manipulation"));

    // The step bar takes the right half of the header's free space.
    stepProgressBar = new StepProgressBar(stepBarFont());
    auto* slot = new QHBoxLayout(header->widget());
    slot->setContentsMargins(0, 6, 0, 4);
    slot->setSpacing(0);
    slot->addStretch(1);
    slot->addWidget(stepProgressBar, 1);

    body = new QStackedLayout;
    footer = new widgets::NavigationFooter;

    // A page sits 40 px in from the window's edges and 24 px from header and footer; the
    // footer 8 px in from the edges.
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(header, 0, 0, 1, 5);
    grid->setRowMinimumHeight(1, 24);
    grid->addLayout(body, 2, 2);
    grid->setRowStretch(2, 1);
    grid->setRowMinimumHeight(3, 24);
    grid->addWidget(footer, 4, 1, 1, 3);
    grid->setColumnMinimumWidth(0, 8);
    grid->setColumnMinimumWidth(4, 8);
    grid->setColumnMinimumWidth(1, 32);
    grid->setColumnMinimumWidth(3, 32);
}

void Main::cog(const QStringList& files) {
    project = std::make_unique<model::Project>();
    machine = new StepStateMachine(this, stepProgressBar, header, footer, body, project.get());
    machine->iconColors = colormap_icon_light;
    registerSteps(*machine);
    // Queued: the machine has wound up its processing before the window asks to quit.
    connect(machine, &QStateMachine::finished, this, &Main::machineFinished, Qt::QueuedConnection);
    startWithFiles(*machine, files);
    machine->start();
}

void Main::machineFinished() {
    if (close()) return;
    // The user declined to quit after Exit on the last step: the machine has stopped, so
    // start it again on that step, or the footer would no longer navigate.
    machine->setInitialState(machine->steps.back());
    machine->start();
}

void Main::onReject() {
    machine->terminate();
}

}  // namespace loomset::gui
