// ToolDialog: the quit question on close, one message box at a time, errors shown as kind and
// message, and the dialog seam that answers for the user in tests.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "../worker/qt_support.h"
#include "common/widgets/dialog_seam.h"
#include "common/widgets/tool_dialog.h"
#include "common/worker/errors.h"
#include "library/util/error.h"
#include "support/dialog_seam_guard.h"

namespace loomset::widgets {
namespace {

// Most tests hold a DialogSeamGuard, queue the user's answers, call the window and then read from
// shown() what each box would have displayed. The answer has to be queued before the call, because
// the box is asked for and answered inside it. One test works without the seam and drives real
// boxes through nested modal loops with zero timers. The last one arms DialogSeam directly, so it
// must also disarm it. This subclass counts the calls of the reject hook, which tells a confirmed
// close from a declined one.
class CountingDialog : public ToolDialog {
public:
    void onReject() override { ++rejected; }
    int rejected = 0;
};

class ToolDialogTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_F(ToolDialogTest, ClosingAsksAndYesRunsTheHookAndCloses) {
    loomset::testing::DialogSeamGuard seam;
    CountingDialog window;
    window.setTitle("Loomset");
    window.show();
    seam.answer(QMessageBox::Yes);
    // close() returns whether the window accepted the close event, so it reflects the answer to
    // the question.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.rejected, 1);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].title, "Loomset");
    EXPECT_EQ(seam.shown()[0].text, "Are you sure you want to quit?");
}

TEST_F(ToolDialogTest, DecliningTheQuestionKeepsTheWindow) {
    loomset::testing::DialogSeamGuard seam;
    CountingDialog window;
    window.show();
    seam.answer(QMessageBox::No);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(window.rejected, 0);
    EXPECT_TRUE(window.isVisible());
    // No title was set on this window, so the box shows the default one.
    EXPECT_EQ(seam.shown().at(0).title, "Morvane");
}

TEST_F(ToolDialogTest, AShownBoxIsClosedBeforeTheNextOne) {
    loomset::testing::DialogSeamGuard seam;
    ToolDialog window;
    auto* first = new QMessageBox(QMessageBox::Warning, "t", "first", QMessageBox::Ok, &window);
    int firstResult = -1;
    QObject::connect(first, &QDialog::finished, [&](int r) { firstResult = r; });
    // open() returns at once, so this real box is still on screen when the window is asked for the
    // next one.
    first->open();
    ASSERT_TRUE(first->isVisible());
    seam.answer(QMessageBox::Ok);
    EXPECT_EQ(window.warning("second"), QMessageBox::Ok);
    EXPECT_FALSE(first->isVisible());
    // Starting from -1 shows that finished was really emitted. A box closed from outside counts as
    // rejected.
    EXPECT_EQ(firstResult, QDialog::Rejected);
}

TEST_F(ToolDialogTest, RealModalBoxesNeverOverlap) {
    // No seam: real boxes in their own modal loops, answered by clicking their buttons.
    ToolDialog window;
    window.show();
    // Starts as true, so the test passes only if the lookup below finds the first box and sees it
    // hidden.
    bool firstOpenDuringSecond = true;
    int secondResult = -1;
    // Fires once the first box runs its modal loop, so the second box is requested from inside the
    // first one's msgShow.
    QTimer::singleShot(0, &window, [&] {
        QMessageBox second(QMessageBox::Question, "t", "second", QMessageBox::Yes | QMessageBox::No, &window);
        // This timer in turn fires inside the second box's loop. The first box is still alive on
        // the stack and a child of the window, so findChildren can reach it.
        QTimer::singleShot(0, &window, [&] {
            for (auto* box : window.findChildren<QMessageBox*>()) {
                if (box->text() == "first") firstOpenDuringSecond = box->isVisible();
            }
            second.button(QMessageBox::Yes)->click();
        });
        secondResult = window.msgShow(&second);
    });
    QMessageBox first(QMessageBox::Question, "t", "first", QMessageBox::Yes | QMessageBox::No, &window);
    int firstResult = window.msgShow(&first);
    // A box pushed aside by another returns NoButton, which callers can tell from a Yes or No
    // chosen by the user.
    EXPECT_EQ(firstResult, QMessageBox::NoButton);
    EXPECT_EQ(secondResult, QMessageBox::Yes);
    EXPECT_FALSE(firstOpenDuringSecond);
}

TEST_F(ToolDialogTest, ErrorsShowTheirKindAndMessage) {
    loomset::testing::DialogSeamGuard seam;
    ToolDialog window;
    window.setTitle("Loomset");
    // One answer for each of the two errors shown below.
    seam.answer(QMessageBox::Ok);
    seam.answer(QMessageBox::Ok);
    window.showError(ValueError("Bad value 7"));
    // An exception_ptr must give the same kind and message as an exception passed directly.
    window.showError(std::make_exception_ptr(worker::FailedError(3)));
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[0].text, "ValueError");
    EXPECT_EQ(seam.shown()[0].informativeText, "Bad value 7");
    EXPECT_EQ(seam.shown()[0].title, "Loomset");
    EXPECT_EQ(seam.shown()[1].text, "FailedError");
    EXPECT_EQ(seam.shown()[1].informativeText, "Thread failed with code: 3");
}

TEST_F(ToolDialogTest, SeamReportsUnexpectedBoxesAndAnswersFileDialogs) {
    QStringList unexpected;
    DialogSeam::arm([&](const QString& what) { unexpected << what; });
    ToolDialog window;
    // With no answer queued, the seam reports the box to the handler and returns NoButton. A file
    // dialog returns an empty name in the same way.
    EXPECT_EQ(window.question("Nobody answers?"), QMessageBox::NoButton);
    EXPECT_EQ(dialogs::getSaveFileName(&window, "Save as"), "");
    ASSERT_EQ(unexpected.size(), 2);
    EXPECT_TRUE(unexpected[0].contains("Nobody answers?"));
    EXPECT_TRUE(unexpected[1].contains("Save as"));

    // File names form one queue shared by the four kinds of file dialog and are used in the order
    // they were set. The empty name is an answer too, so it adds nothing to the unexpected list.
    DialogSeam::setNextFileName("/tmp/a.fas");
    DialogSeam::setNextFileName("");
    DialogSeam::setNextFileNames({"/x/1.fas", "/x/2.fas"});
    DialogSeam::setNextFileName("/tmp/dir");
    EXPECT_EQ(dialogs::getOpenFileName(&window, "Open"), "/tmp/a.fas");
    EXPECT_EQ(dialogs::getSaveFileName(&window, "Save"), "");
    EXPECT_EQ(dialogs::getOpenFileNames(&window, "Add"), (QStringList{"/x/1.fas", "/x/2.fas"}));
    EXPECT_EQ(dialogs::getExistingDirectory(&window, "Folder"), "/tmp/dir");
    EXPECT_EQ(DialogSeam::pendingFileNames(), 0);
    EXPECT_EQ(unexpected.size(), 2);
    // The seam is static state, so leaving it armed would carry the handler, which refers to a
    // local list, into later tests.
    DialogSeam::disarm();
    EXPECT_FALSE(DialogSeam::armed());
}

}  // namespace
}  // namespace loomset::widgets
