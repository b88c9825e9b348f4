#pragma once
// A read-only log view that any thread may append to, and the output sink that writes into it.

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "library/util/output.h"

namespace loomset::widgets {

class TextEditLogger : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextEditLogger(QWidget* parent = nullptr);

    // Safe from any thread: the text is added at the end as it is (no line break of its own);
    // the view then scrolls to the bottom. Text from other threads is taken on the window's
    // thread at most every `kPause` ms, all that arrived at once: a run that prints a line per
    // item costs the window a few insertions and repaints a second, not one per line. On the
    // window's thread the text goes in at once, after whatever is still waiting.
    void append(const QString& text);
    // Safe from any thread: clears the view, in order with the appends before it.
    void reset();
    // On the window's thread: takes in everything still waiting, so the view is complete (a
    // finished run's last lines).
    void flush();

private:
    // Adds a text, or a reset (nullopt), to the waiting operations; the first one waiting
    // schedules their application on the window's thread.
    void enqueue(std::optional<QString> operation);
    // On the window's thread: applies the waiting operations now, or once `kPause` has passed
    // since the last time.
    void schedule();
    void applyPending();
    void insertAtEnd(const QString& text);

    static constexpr int kPause = 100;
    std::mutex mutex_;
    std::vector<std::optional<QString>> pending_;
    QTimer applyTimer_;
    QElapsedTimer sinceApplied_;
};

// A write-only text sink over a log view; redirecting the program's output to it sends every
// print of the work into the log.
class TextEditLoggerIO : public OutputSink {
public:
    explicit TextEditLoggerIO(TextEditLogger* widget) : widget_(widget) {}
    void write(std::string_view text) override;
    void writeline(std::string_view line);
    void writelines(const std::vector<std::string>& lines);
    void flush() {}
    void close() {}

private:
    TextEditLogger* widget_;
};

}  // namespace loomset::widgets
