#pragma once
// Base of the main window: the quit question on close, and the rule that at most one message
// box is open at a time (every box of the program goes through msgShow).

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <exception>

namespace loomset::widgets {

class ToolDialog : public QWidget {
    Q_OBJECT
public:
    explicit ToolDialog(QWidget* parent = nullptr);

    // Window title of every message box; the main window replaces the default.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    // Asks "Are you sure you want to quit?"; true for Yes.
    virtual bool reject();
    // Runs when the user has confirmed quitting, before the window goes.
    virtual void onReject() {}

    // Rejects every open message box that is a direct child of the window.
    void msgCloseAll();
    // Closes any open box, then runs `box` modally and returns the button it was answered
    // with (QMessageBox::NoButton when it was closed without an answer).
    int msgShow(QMessageBox* box);

    // Boxes of the program's usual kinds, parented to the window and titled with `title`.
    int question(const QString& text);
    int warning(const QString& text, const QString& informativeText = {});
    int critical(const QString& text, const QString& informativeText = {});
    int information(const QString& text, const QString& informativeText = {},
                    const QString& detailedText = {});
    // Cancel of a running work: Yes or No, No by default.
    int questionNo(const QString& text);
    // A failed work: its kind as the text and its message below, with the critical icon.
    int showFailure(const std::exception_ptr& error);
    // An error as the user sees it: its kind as the text and its message below.
    int showError(const std::exception& error);
    int showError(const std::exception_ptr& error);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString title_ = QStringLiteral("Morvane");
};

}  // namespace loomset::widgets
