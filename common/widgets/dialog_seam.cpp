/*
 * Answers message boxes and file dialogs from queues held in one shared state, or lets them reach
 * the user when the seam is not armed. The dialog functions ask takeFileNames() first and open the
 * real dialog only when it returns nothing. Arming clears the state, so answers have to be queued
 * after arm().
 */
#include "common/widgets/dialog_seam.h"

#include <QFileDialog>
#include <deque>

namespace loomset::widgets {

namespace {

struct SeamState {
    bool armed = false;
    std::function<void(const QString&)> unexpected;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QStringList> fileNames;
    std::vector<DialogSeam::Shown> shown;
};

// Used on the window's thread only, like every dialog.
SeamState& state() {
    static SeamState s;
    return s;
}

// Without a handler the report is dropped, and the caller still gets its fallback answer.
void reportUnexpected(const QString& what) {
    if (state().unexpected) state().unexpected(what);
}

}  // namespace

void DialogSeam::arm(std::function<void(const QString&)> unexpected) {
    // Leftover answers and records of an earlier session must not leak into this one.
    disarm();
    state().armed = true;
    state().unexpected = std::move(unexpected);
}

void DialogSeam::disarm() {
    state() = SeamState{};
}

bool DialogSeam::armed() {
    return state().armed;
}

void DialogSeam::setNextAnswer(QMessageBox::StandardButton answer) {
    state().answers.push_back(answer);
}

void DialogSeam::setNextFileName(const QString& name) {
    // A cancelled dialog is queued as an empty list, not as a list holding an empty name, so that
    // getOpenFileNames() also returns no files.
    state().fileNames.push_back(name.isEmpty() ? QStringList{} : QStringList{name});
}

void DialogSeam::setNextFileNames(const QStringList& names) {
    state().fileNames.push_back(names);
}

int DialogSeam::pendingAnswers() {
    return static_cast<int>(state().answers.size());
}

int DialogSeam::pendingFileNames() {
    return static_cast<int>(state().fileNames.size());
}

const std::vector<DialogSeam::Shown>& DialogSeam::shown() {
    return state().shown;
}

std::optional<QMessageBox::StandardButton> DialogSeam::takeAnswer(const QMessageBox& box) {
    auto& s = state();
    // No value means "ask the user", which differs from the NoButton returned below when the seam
    // is armed but its queue is empty.
    if (!s.armed) return std::nullopt;
    // Recorded before the queue is checked, so shown() also lists the boxes that found no answer.
    s.shown.push_back({"message", box.windowTitle(), box.text(), box.informativeText(), {}, {}, {}});
    if (s.answers.empty()) {
        reportUnexpected("Unexpected message box: " + box.text() + " / " + box.informativeText());
        return QMessageBox::NoButton;
    }
    auto answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

std::optional<QStringList> DialogSeam::takeFileNames(const QString& caption, const QString& directory,
                                                     const QString& filter, const QString& defaultSuffix) {
    auto& s = state();
    if (!s.armed) return std::nullopt;
    s.shown.push_back({"file", caption, {}, {}, directory, filter, defaultSuffix});
    // Single-file, multi-file, save and directory dialogs share this queue, so names must be
    // queued in the order the dialogs open, whatever their kind.
    if (s.fileNames.empty()) {
        reportUnexpected("Unexpected file dialog: " + caption);
        return QStringList{};
    }
    auto names = s.fileNames.front();
    s.fileNames.pop_front();
    return names;
}

namespace dialogs {

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    // value(0) gives an empty string for an empty list, the same result as a cancelled dialog.
    // Only the caption is passed on, so the record has no directory or filter.
    if (auto names = DialogSeam::takeFileNames(caption)) return names->value(0);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) {
    if (auto names = DialogSeam::takeFileNames(caption)) return *names;
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    if (auto names = DialogSeam::takeFileNames(caption)) return names->value(0);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        const QString& defaultSuffix) {
    if (auto names = DialogSeam::takeFileNames(caption, dir, filter, defaultSuffix)) return names->value(0);
    // The static QFileDialog functions take no default suffix, so the dialog is set up by hand
    // here.
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    if (auto names = DialogSeam::takeFileNames(caption)) return names->value(0);
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

}  // namespace dialogs

}  // namespace loomset::widgets
