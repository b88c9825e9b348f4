/*
 * Asks before the window closes and shows the program's message boxes one at a time. Each helper
 * builds a box on the stack, parented to the window, and hands it to msgShow, which rejects any
 * open box, then takes a queued answer from DialogSeam or runs the box. The parent matters:
 * msgCloseAll finds only direct children.
 */
#include "common/widgets/tool_dialog.h"

#include <QCloseEvent>

#include "common/widgets/dialog_seam.h"
#include "common/worker/errors.h"
#include "library/util/error.h"

namespace loomset::widgets {

ToolDialog::ToolDialog(QWidget* parent) : QWidget(parent) {}

void ToolDialog::setTitle(const QString& title) {
    title_ = title;
    setWindowTitle(title);
}

// Anything but Yes keeps the window open, including NoButton from a question that another box
// displaced.
bool ToolDialog::reject() {
    return question(QStringLiteral("Are you sure you want to quit?")) == QMessageBox::Yes;
}

void ToolDialog::closeEvent(QCloseEvent* event) {
    if (reject()) {
        // Runs only once quitting is confirmed, while the window still exists.
        onReject();
        event->accept();
    } else {
        event->ignore();
    }
}

void ToolDialog::msgCloseAll() {
    for (auto* box : findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
        // A box built but not shown yet (the one msgShow is about to run) has nothing to close.
        if (box->isVisible()) box->reject();
    }
}

// Blocks until the box is answered or closed, so a caller's stack box outlives its use here.
int ToolDialog::msgShow(QMessageBox* box) {
    msgCloseAll();
    if (auto answer = DialogSeam::takeAnswer(*box)) return *answer;
    int result = box->exec();
    // A box closed from outside (by msgCloseAll) was not answered.
    if (result == QDialog::Rejected && !box->clickedButton()) return QMessageBox::NoButton;
    // For standard buttons this is the button's own value, so callers can compare it with
    // QMessageBox::Yes.
    return result;
}

int ToolDialog::question(const QString& text) {
    QMessageBox box(QMessageBox::Question, title_, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    return msgShow(&box);
}

int ToolDialog::warning(const QString& text, const QString& informativeText) {
    QMessageBox box(QMessageBox::Warning, title_, text, QMessageBox::Ok, this);
    box.setInformativeText(informativeText);
    return msgShow(&box);
}

int ToolDialog::critical(const QString& text, const QString& informativeText) {
    QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok, this);
    box.setInformativeText(informativeText);
    return msgShow(&box);
}

int ToolDialog::information(const QString& text, const QString& informativeText,
                            const QString& detailedText) {
    QMessageBox box(QMessageBox::Information, title_, text, QMessageBox::Ok, this);
    box.setInformativeText(informativeText);
    // Only a non-empty detailed text gives the box its button for unfolding details.
    if (!detailedText.isEmpty()) box.setDetailedText(detailedText);
    return msgShow(&box);
}

// Differs from question only in the default: pressing Return here answers No.
int ToolDialog::questionNo(const QString& text) {
    QMessageBox box(QMessageBox::Question, title_, text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return msgShow(&box);
}

int ToolDialog::showFailure(const std::exception_ptr& error) {
    return critical(QString::fromStdString(worker::errorKind(error)),
                    QString::fromStdString(worker::errorMessage(error)));
}

int ToolDialog::showError(const std::exception& error) {
    return warning(QString::fromUtf8(error_kind(error)), QString::fromUtf8(error.what()));
}

// Takes a stored exception without rethrowing it here; one that is not the program's own shows as
// "Error" with "Unknown error".
int ToolDialog::showError(const std::exception_ptr& error) {
    return warning(QString::fromStdString(worker::errorKind(error)),
                   QString::fromStdString(worker::errorMessage(error)));
}

}  // namespace loomset::widgets
