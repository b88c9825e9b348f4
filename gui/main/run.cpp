#include "gui/main/run.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <thread>

#include "gui/main/main_window.h"
#include "gui/main/quit_on_signal.h"
#include "library/util/error.h"

namespace loomset::gui {

int run(int argc, char** argv, const std::function<void(Main&)>& ready) {
    // The first text the window measures makes fontconfig read its configuration and font
    // cache, the largest part of start-up after Qt's own: done beside QApplication's start
    // instead of after it (fontconfig is thread-safe, and Qt then finds it loaded).
    std::jthread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QStringList files = QApplication::arguments().mid(1);

    std::unique_ptr<Main> window;
    try {
        window = std::make_unique<Main>(files);
    } catch (const Error& error) {
        // A resource of the installation is missing or unreadable.
        std::fprintf(stderr, "loomset: %s: %s\n", error.kind(), error.what());
        return 1;
    }
    window->setWindowFlags(Qt::Window);
    new QuitOnSignal(window.get());
    window->show();
    if (ready) ready(*window);
    return QApplication::exec();
}

}  // namespace loomset::gui
