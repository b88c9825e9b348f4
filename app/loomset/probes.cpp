#include "probes.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "first_frame.h"
#include "gui/main/main_window.h"

namespace loomset::app {

namespace {

// Time for the layout and the step bar to reach their final size after the first frame.
constexpr int settleMs = 400;

void saveScreenshot(gui::Main& window, const QString& path) {
    // From the display itself where there is one (what a user sees), else rendered.
    QPixmap picture;
    if (auto* screen = window.screen(); screen && QGuiApplication::platformName() == "xcb")
        picture = screen->grabWindow(window.winId());
    if (picture.isNull()) picture = window.grab();
    const bool saved = picture.save(path, "PNG");
    std::fprintf(saved ? stdout : stderr, "%s %s (%dx%d)\n", saved ? "screenshot" : "cannot write",
                 qPrintable(path), picture.width(), picture.height());
    QApplication::exit(saved ? 0 : 1);
}

}  // namespace

void installProbes(gui::Main& window) {
    if (qEnvironmentVariableIsSet("LOOMSET_FIRST_FRAME")) {
        onFirstFrame(&window, [] {
            std::printf("first-frame %lld\n", wallClockNs());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    const QString screenshot = qEnvironmentVariable("LOOMSET_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        onFirstFrame(&window, [&window, screenshot] {
            QTimer::singleShot(settleMs, &window,
                               [&window, screenshot] { saveScreenshot(window, screenshot); });
        });
    }
}

}  // namespace loomset::app
