#pragma once
// SIGTERM and SIGINT end the program cleanly: running work is stopped (as after a confirmed
// quit) and the event loop returns 0. A session manager, `kill` or Ctrl+C in the terminal
// then never leaves a worker or a child engine behind.

#include <QObject>

class QSocketNotifier;

namespace loomset::gui {

class Main;

class QuitOnSignal : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignal(Main* window);
    ~QuitOnSignal() override;

private:
    void quit();

    Main* window_;
    QSocketNotifier* notifier_;
};

}  // namespace loomset::gui
