/*
 * Gathers text from other threads in a mutex-guarded list and inserts it on the widget's own
 * thread, in bursts spaced by a timer. Neighbouring texts are merged, and an empty optional stands
 * for a reset. Calls on the widget's thread bypass the list but apply it first, which keeps the
 * order.
 */
#include "common/widgets/text_edit_logger.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QThread>
#include <algorithm>

namespace loomset::widgets {

TextEditLogger::TextEditLogger(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("log"));
    setReadOnly(true);
    applyTimer_.setSingleShot(true);
    connect(&applyTimer_, &QTimer::timeout, this, &TextEditLogger::applyPending);
}

void TextEditLogger::append(const QString& text) {
    enqueue(text);
}

void TextEditLogger::reset() {
    enqueue(std::nullopt);
}

void TextEditLogger::flush() {
    applyTimer_.stop();
    applyPending();
}

void TextEditLogger::enqueue(std::optional<QString> operation) {
    if (QThread::currentThread() == thread()) {
        flush();
        if (operation)
            insertAtEnd(*operation);
        else
            clear();
        return;
    }
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = pending_.empty();
        if (!operation) {
            // Texts still waiting would be cleared at once: only the reset remains.
            pending_.clear();
            // An empty optional, the reset itself: "a", "b", reset, "c" leaves just the reset and
            // "c".
            pending_.emplace_back();
        } else if (!pending_.empty() && pending_.back()) {
            *pending_.back() += *operation;
        } else {
            pending_.push_back(std::move(operation));
        }
    }
    // Later entries find the list filled and ride along with this call. It is queued because the
    // timer has to be started on the widget's thread.
    if (first) QMetaObject::invokeMethod(this, &TextEditLogger::schedule, Qt::QueuedConnection);
}

void TextEditLogger::schedule() {
    // A flush can empty the list before its queued call arrives, so two calls may follow each
    // other; the second must not restart the wait.
    if (applyTimer_.isActive()) return;
    // 30 ms after the last application the wait is 70 ms; before any application it is 0.
    const qint64 since = sinceApplied_.isValid() ? sinceApplied_.elapsed() : kPause;
    applyTimer_.start(static_cast<int>(std::max<qint64>(0, kPause - since)));
}

void TextEditLogger::applyPending() {
    sinceApplied_.start();
    std::vector<std::optional<QString>> operations;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short, so writers need not wait for the view, and the next text
        // finds an empty list and schedules again.
        operations.swap(pending_);
    }
    for (const auto& operation : operations) {
        if (operation)
            insertAtEnd(*operation);
        else
            clear();
    }
}

void TextEditLogger::insertAtEnd(const QString& text) {
    // A cursor of its own leaves the user's selection from being overwritten.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TextEditLoggerIO::write(std::string_view text) {
    widget_->append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TextEditLoggerIO::writeline(std::string_view line) {
    std::string text(line);
    text += '\n';
    write(text);
}

void TextEditLoggerIO::writelines(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        writeline(line);
}

}  // namespace loomset::widgets
