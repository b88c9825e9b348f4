#include "probes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "common/widgets/dialog_seam.h"
#include "common/widgets/navigation_footer.h"
#include "first_frame.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/steps/input/step_input.h"

namespace loomset::app {

namespace {

// Time for the layout and the step bar to reach their final size after the first frame.
constexpr int settleMs = 400;

void saveScreenshot(gui::Main& window, const QString& path) {
    // A dialog open over the window is pictured whole, on its own.
    QWidget* shown = &window;
    if (auto* modal = QApplication::activeModalWidget(); modal && modal != &window) shown = modal;
    // From the display itself where there is one (what a user sees), else rendered.
    QPixmap picture;
    if (auto* screen = shown->screen(); screen && QGuiApplication::platformName() == "xcb")
        picture = screen->grabWindow(shown->winId());
    if (picture.isNull()) picture = shown->grab();
    const bool saved = picture.save(path, "PNG");
    std::fprintf(saved ? stdout : stderr, "%s %s (%dx%d)\n", saved ? "screenshot" : "cannot write",
                 qPrintable(path), picture.width(), picture.height());
    QApplication::exit(saved ? 0 : 1);
}

gui::StepInput* inputStep(gui::Main& window) {
    auto it = window.machine->states.find(QStringLiteral("input"));
    return it == window.machine->states.end() ? nullptr : qobject_cast<gui::StepInput*>(it->second);
}

// Calls the function given to it once the Files page has loaded the command-line paths (at
// once when there are none, or when they are already loaded). Made before the machine starts.
std::function<void(std::function<void()>)> commandLineLoad(gui::Main& window) {
    auto* input = inputStep(window);
    if (!input || QApplication::arguments().size() < 2)
        return [](const std::function<void()>& then) { then(); };
    struct State {
        bool loaded = false;
        std::function<void()> then;
    };
    auto state = std::make_shared<State>();
    QObject::connect(
        input, &gui::StepInput::signalDone, &window,
        [state] {
            state->loaded = true;
            if (state->then) state->then();
        },
        Qt::SingleShotConnection);
    return [state](std::function<void()> then) {
        if (state->loaded)
            then();
        else
            state->then = std::move(then);
    };
}

void installImportProbe(gui::Main& window) {
    auto* input = inputStep(window);
    if (!input) return;
    struct Probe {
        QElapsedTimer clock;
        QTimer ticks;
        qint64 last = 0, worst = 0, worstAt = 0, importMs = -1;
    };
    auto probe = std::make_shared<Probe>();
    probe->ticks.setTimerType(Qt::PreciseTimer);
    probe->ticks.setInterval(10);
    // The first tick after the load has ended measures the gap that adding the rows made.
    QObject::connect(&probe->ticks, &QTimer::timeout, &window, [probe, input] {
        const qint64 now = probe->clock.elapsed();
        if (now - probe->last > probe->worst) {
            probe->worst = now - probe->last;
            probe->worstAt = now;
        }
        probe->last = now;
        if (probe->importMs < 0) return;
        probe->ticks.stop();
        std::printf("import-probe %.3f %lld %zu %zu %lld\n", static_cast<double>(probe->importMs) / 1000.0,
                    static_cast<long long>(probe->worst), input->data.files.size(),
                    input->data.charset_count(), static_cast<long long>(probe->worstAt));
        std::fflush(stdout);
        QApplication::exit(input->data.files.empty() ? 1 : 0);
    });
    // The load starts as soon as the machine runs; the window's first frame, which it does not
    // cause, is start-up (bench/gui-startup): the timer runs from there on.
    QObject::connect(
        window.machine, &QStateMachine::started, &window, [probe] { probe->clock.start(); },
        Qt::SingleShotConnection);
    onFirstFrame(&window, [probe] {
        probe->last = probe->clock.elapsed();
        probe->ticks.start();
    });
    QObject::connect(input, &gui::StepInput::signalDone, &window,
                     [probe] { probe->importMs = probe->clock.elapsed(); });
}

// Clicks every shown button named in LOOMSET_SCREENSHOT_CLICK (object names, comma-separated).
void clickNamedButtons(gui::Main& window) {
    for (const QString& name :
         qEnvironmentVariable("LOOMSET_SCREENSHOT_CLICK").split(',', Qt::SkipEmptyParts)) {
        for (auto* button : window.findChildren<QAbstractButton*>(name))
            if (button->isVisible()) button->click();
    }
}

// Clicks the summary-report link named in LOOMSET_SCREENSHOT_RECORD ("total", "by_taxon",
// "by_gene", "by_input") on the Done page, which opens that record's dialog over the window.
void openNamedRecord(gui::Main& window) {
    const QString key = qEnvironmentVariable("LOOMSET_SCREENSHOT_RECORD");
    if (key.isEmpty()) return;
    for (auto* label : window.findChildren<QLabel*>(QStringLiteral("summary_") + key)) {
        if (!label->isVisible()) continue;
        const QPointF at(label->width() / 2.0, label->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    }
}

// Presses Next until the step named `key` is shown (a few tries, each after the machine has
// settled), then calls `then`; gives up quietly and calls `then` anyway, so the picture shows
// where the wizard stopped. On every page on the way, and on the last, the buttons named in
// LOOMSET_SCREENSHOT_CLICK are clicked first.
void walkToStep(gui::Main& window, const QString& key, std::function<void()> then, int tries = 40) {
    clickNamedButtons(window);
    auto it = window.machine->states.find(key);
    if (it == window.machine->states.end() || tries == 0 ||
        window.machine->configuration().contains(it->second)) {
        then();
        return;
    }
    window.footer->button(QStringLiteral("next"))->click();
    QTimer::singleShot(100, &window, [&window, key, then = std::move(then), tries]() mutable {
        walkToStep(window, key, std::move(then), tries - 1);
    });
}

// Prints "loaded" once the command-line paths are loaded and "step KEY" whenever a step is
// entered, so that a script driving the window from outside knows when to press the next key.
void installStepTrace(gui::Main& window) {
    const auto say = [](const QByteArray& line) {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    };
    for (const auto& [key, state] : window.machine->states)
        QObject::connect(state, &QState::entered, &window, [say, key = key.toUtf8()] { say("step " + key); });
    if (auto* input = inputStep(window); input && QApplication::arguments().size() > 1)
        QObject::connect(input, &gui::StepInput::signalDone, &window, [say] { say("loaded"); });
}

}  // namespace

void installProbes(gui::Main& window) {
    if (qEnvironmentVariableIsSet("LOOMSET_STEP_TRACE")) installStepTrace(window);
    if (qEnvironmentVariableIsSet("LOOMSET_IMPORT_PROBE")) installImportProbe(window);
    if (qEnvironmentVariableIsSet("LOOMSET_FIRST_FRAME")) {
        onFirstFrame(&window, [] {
            std::printf("first-frame %lld\n", wallClockNs());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    const QString screenshot = qEnvironmentVariable("LOOMSET_SCREENSHOT");
    if (const QString save = qEnvironmentVariable("LOOMSET_SCREENSHOT_SAVE");
        !screenshot.isEmpty() && !save.isEmpty()) {
        // The export's save dialog answered with this path; any other box is a fault of the walk.
        widgets::DialogSeam::arm([](const QString& what) {
            std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(what));
            QApplication::exit(1);
        });
        widgets::DialogSeam::setNextFileName(save);
    }
    if (!screenshot.isEmpty()) {
        auto loaded = commandLineLoad(window);
        onFirstFrame(&window, [&window, screenshot, loaded] {
            loaded([&window, screenshot] {
                // A button to press first, by object name (a method on an options page).
                walkToStep(window, qEnvironmentVariable("LOOMSET_SCREENSHOT_STEP"), [&window, screenshot] {
                    openNamedRecord(window);
                    QTimer::singleShot(settleMs, &window,
                                       [&window, screenshot] { saveScreenshot(window, screenshot); });
                });
            });
        });
    }
}

}  // namespace loomset::app
