#pragma once
// Helpers of the worker tests: one application object for the runner, waiting on the event
// loop for a condition, and a sink that keeps what it gets from any thread.

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <mutex>
#include <string>

#include "library/util/output.h"

namespace loomset::testing {

inline void ensure_application() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "common_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Processes events until `done()` holds or `ms` have passed; returns `done()`.
inline bool wait_until(const std::function<bool()>& done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

class SharedSink : public OutputSink {
public:
    void write(std::string_view text) override {
        std::lock_guard lock(m_);
        text_.append(text);
        ++writes_;
    }
    std::string text() const {
        std::lock_guard lock(m_);
        return text_;
    }

private:
    mutable std::mutex m_;
    std::string text_;
    int writes_ = 0;
};

}  // namespace loomset::testing
