#include "common/widgets/text_edit_logger.h"

#include <QScrollBar>
#include <QTextCursor>

namespace loomset::widgets {

TextEditLogger::TextEditLogger(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("log"));
    setReadOnly(true);
    // Queued even on the window's thread, so appends and resets keep one order from any thread.
    connect(this, &TextEditLogger::appendRequested, this, &TextEditLogger::insertAtEnd, Qt::QueuedConnection);
    connect(this, &TextEditLogger::resetRequested, this, &QPlainTextEdit::clear, Qt::QueuedConnection);
}

void TextEditLogger::append(const QString& text) {
    emit appendRequested(text);
}

void TextEditLogger::reset() {
    emit resetRequested();
}

void TextEditLogger::insertAtEnd(const QString& text) {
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
