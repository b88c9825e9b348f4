/*
 * Carries a signal into the event loop through a socket pair: the handler writes one byte, the
 * notifier on the other end wakes the loop, and quit() runs there, where Qt calls are allowed. The
 * descriptors are global because a signal handler is passed no object.
 */
#include "gui/main/quit_on_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

#include "gui/main/main_window.h"

namespace loomset::gui {

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int signalFds[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalFds[0], &byte, 1);
}

}  // namespace

QuitOnSignal::QuitOnSignal(Main* window) : QObject(window), window_(window), notifier_(nullptr) {
    // Without the pair no handler is installed, so both signals keep their previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalFds) != 0) return;
    // Non-blocking, so a full buffer cannot stall the handler and the reading loop in quit() ends
    // once the bytes are drained.
    for (int fd : signalFds)
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignal::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal() {
    // The default actions return before the descriptors close, so the handler never writes to a
    // closed one.
    if (signalFds[0] < 0) return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::close(signalFds[0]);
    ::close(signalFds[1]);
    signalFds[0] = signalFds[1] = -1;
}

void QuitOnSignal::quit() {
    char byte;
    while (::read(signalFds[1], &byte, 1) > 0) {
    }
    window_->msgCloseAll();
    window_->onReject();
    QApplication::exit(0);
}

}  // namespace loomset::gui
