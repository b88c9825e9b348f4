#pragma once
// The one door through which the program asks the user something: message boxes (through
// ToolDialog::msgShow) and the file dialogs below. Tests arm the seam and queue the answers
// in advance; while armed nothing is shown, each box or dialog takes the next queued answer,
// and one that finds none is reported to the test's handler as unexpected.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace loomset::widgets {

class DialogSeam {
public:
    // What a box or dialog asked while the seam was armed.
    struct Shown {
        QString kind;  // "message" or "file"
        QString title;
        QString text;
        QString informativeText;
        // File dialogs: the initial path, the filter and the suffix added to a bare name.
        QString directory;
        QString filter;
        QString defaultSuffix;
    };

    // Arms the seam; `unexpected` receives a description of every box or dialog that finds no
    // queued answer of its kind.
    static void arm(std::function<void(const QString&)> unexpected);
    // Disarms the seam and forgets queued answers and what was shown.
    static void disarm();
    static bool armed();

    // The next message box returns `answer` as if the user had clicked it.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // The next file dialog returns `name`; an empty name is a cancelled dialog.
    static void setNextFileName(const QString& name);
    // The next dialog that picks several files returns `names`.
    static void setNextFileNames(const QStringList& names);

    static int pendingAnswers();
    static int pendingFileNames();
    static const std::vector<Shown>& shown();

    // Used by the program: the queued answer for a box about to be shown, or nothing when the
    // seam is not armed (the box is then shown to the user).
    static std::optional<QMessageBox::StandardButton> takeAnswer(const QMessageBox& box);
    static std::optional<QStringList> takeFileNames(const QString& caption, const QString& directory = {},
                                                    const QString& filter = {},
                                                    const QString& defaultSuffix = {});
};

// The system's file dialogs, answered by the seam when it is armed. An empty result means the
// user cancelled.
namespace dialogs {
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                        const QString& filter = {});
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir = {},
                             const QString& filter = {});
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = {},
                        const QString& filter = {});
// The same with `defaultSuffix` (without its dot) added to a name typed without an extension,
// so that the dialog's question before replacing a file is about the name actually written.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                        const QString& defaultSuffix);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});
}  // namespace dialogs

}  // namespace loomset::widgets
