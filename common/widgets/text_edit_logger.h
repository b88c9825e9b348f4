#pragma once
// A read-only log view that any thread may append to, and the output sink that writes into it.

#include <QPlainTextEdit>
#include <QString>
#include <string_view>
#include <vector>

#include "library/util/output.h"

namespace loomset::widgets {

class TextEditLogger : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextEditLogger(QWidget* parent = nullptr);

    // Safe from any thread: the text goes to the window's thread through a queued signal and is
    // added at the end as it is (no line break of its own); the view then scrolls to the bottom.
    void append(const QString& text);
    // Safe from any thread: clears the view, in order with the appends before it.
    void reset();

signals:
    void appendRequested(const QString& text);
    void resetRequested();

private:
    void insertAtEnd(const QString& text);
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
