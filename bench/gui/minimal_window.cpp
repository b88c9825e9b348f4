// The yardstick of bench/gui-startup: the least a Qt Widgets program does to show a window
// (one empty window of the main window's size), timed to its first painted frame as the
// program is.

#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "app/loomset/first_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(860, 600);
    loomset::app::onFirstFrame(&window, [] {
        std::printf("first-frame %lld\n", loomset::app::wallClockNs());
        std::fflush(stdout);
        QApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}
