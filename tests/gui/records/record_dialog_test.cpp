// The dialog that opens one record: its layout, OK, and saving the data through the file dialog
// seam, including a save that fails.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "common/widgets/tool_dialog.h"
#include "gui/records/record_dialog.h"
#include "support/dialog_seam_guard.h"
#include "tests/gui/records/record_fixtures.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui {
namespace {

using model::Record;
using model::RecordFlag;
using testing::DialogSeamGuard;
using testing::gui_wait_until;
using testing::recordOf;

// Drives a real RecordDialog with mouse clicks and checks its layout, its focus, when it closes
// and the bytes that Save writes. The fixture opens each dialog as a child of a shown ToolDialog
// and finds the widgets by object name. Closing shows as the QPointer turning null, because the
// dialog deletes itself. Tests that save put a DialogSeamGuard in place, queue the answers before
// the click that uses them, then read from shown() which dialogs came up.
std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Members are destroyed in reverse order, so a dialog still open when a test ends is deleted as a
// child of the window, before the temporary folder is removed.
class RecordDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(folder.isValid());
        window.setTitle("Loomset dialog test");
        window.resize(800, 600);
        window.show();
    }
    // Opened as the Done page opens it: modal, without blocking.
    RecordDialog* open(Record record) {
        // No test deletes the dialog itself: closing it does, or else its parent window. The
        // QPointer follows both.
        dialog = new RecordDialog(std::move(record), &window);
        dialog->setModal(true);
        // QDialog::open returns at once, unlike exec, so the test goes on to click inside the
        // modal dialog.
        dialog->open();
        // EXPECT, because the ASSERT macros can only be used in functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }
    template <class T = QWidget>
    T* child(const char* name) const {
        // Gives null both for an unknown name and after the dialog has been deleted. A widget of
        // another type than T also counts as not found.
        return dialog ? dialog->findChild<T*>(name) : nullptr;
    }
    void clickSave() {
        auto* save = child<QPushButton>("save");
        // This ends only clickSave. The calling test runs on, and its own checks of the seam or of
        // closing then fail too.
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
    }
    bool closes() {
        // Delete-on-close takes effect through a deferred delete, which needs a running event
        // loop. So this polls, for at most 5000 ms, instead of looking once.
        return gui_wait_until([&] { return dialog.isNull(); }, 5000);
    }

    static std::shared_ptr<model::RecordByTaxon> perSample() {
        // The {} marks where the rest of the file name goes: the save test expects
        // sequences_20231101T120000_summary_per_sample.tsv.
        return std::make_shared<model::RecordByTaxon>(testing::perSampleTable(),
                                                      std::string("sequences_20231101T120000_{}"));
    }

    QTemporaryDir folder;
    widgets::ToolDialog window;
    QPointer<RecordDialog> dialog;
};

TEST_F(RecordDialogTest, ShowsTheRecordWithItsDataAndButtons) {
    open(recordOf(RecordFlag::Warn, "Markers padded", perSample(),
                  "Some markers were <a href=\"https://example.org\">padded</a>."));
    EXPECT_EQ(dialog->windowTitle(), "Loomset dialog test");
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));

    EXPECT_EQ(child<QLabel>("recordGlyph")->text(), "✘");
    auto* title = child<QLabel>("recordTitle");
    EXPECT_EQ(title->text(), "Markers padded");
    EXPECT_TRUE(title->font().bold());
    EXPECT_TRUE(title->textInteractionFlags() & Qt::TextSelectableByMouse);

    auto* description = child<QLabel>("recordDescription");
    EXPECT_TRUE(description->isVisible());
    EXPECT_EQ(description->textFormat(), Qt::RichText);
    EXPECT_TRUE(description->openExternalLinks());
    EXPECT_TRUE(description->wordWrap());

    auto* data = child<QAbstractItemView>("recordData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->model()->rowCount(), 2);
    // The data takes the spare height: a taller dialog gives it all.
    const int before = data->height();
    dialog->resize(dialog->width(), dialog->height() + 100);
    // Polled, since the new layout may only come with later events. Exact equality means that no
    // label or button row takes any of the 100 pixels.
    EXPECT_TRUE(gui_wait_until([&] { return data->height() == before + 100; }));

    auto* save = child<QPushButton>("save");
    auto* ok = child<QPushButton>("ok");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(save->isVisible());
    EXPECT_LT(save->geometry().right(), ok->geometry().left());
    EXPECT_TRUE(ok->isDefault());
    // focusWidget names the child that would have the focus even if the window is not the active
    // one, so the check does not depend on the window manager.
    EXPECT_EQ(dialog->focusWidget(), ok);
}

TEST_F(RecordDialogTest, ARecordWithoutDataHasNoSaveAndAnEmptyArea) {
    open(recordOf(RecordFlag::Info, "No disjoint groups"));
    EXPECT_EQ(child<QLabel>("recordGlyph")->text(), "✔");
    EXPECT_EQ(child<QPushButton>("save"), nullptr);
    EXPECT_FALSE(child<QLabel>("recordDescription")->isVisible());
    // Looked up as a plain QWidget, because without data the area keeps its name but is no item
    // view.
    QWidget* data = child("recordData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(qobject_cast<QAbstractItemView*>(data), nullptr);
    EXPECT_TRUE(data->findChildren<QWidget*>().isEmpty());
}

TEST_F(RecordDialogTest, OkClosesAndHasTheFocusEachTimeTheDialogIsShown) {
    open(recordOf(RecordFlag::Warn, "Findings", perSample()));
    auto* ok = child<QPushButton>("ok");
    // The focus is moved off OK first, so only showing the dialog again can bring it back. Hiding
    // is not closing, so the dialog is not deleted in between.
    child<QPushButton>("save")->setFocus();
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->focusWidget(), ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(closes());
}

TEST_F(RecordDialogTest, SaveProposesThePrefixedNameInTheCurrentFolderAndWritesTheFile) {
    DialogSeamGuard seam;
    // Kept by the test as well, because it exports the data again after the dialog and its record
    // are gone.
    auto data = perSample();
    open(recordOf(RecordFlag::Void, "Per sample", data));
    // Differs from the proposed name, so finding the data here proves that the chosen path is
    // used.
    const QString target = folder.filePath("chosen.tsv");
    seam.fileName(target);
    clickSave();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.shown()[0].kind, "file");
    EXPECT_EQ(seam.shown()[0].title, "Per sample - Save");
    EXPECT_EQ(seam.shown()[0].directory,
              QDir::currentPath() + "/sequences_20231101T120000_summary_per_sample.tsv");
    EXPECT_TRUE(closes());

    // What the data itself writes, byte for byte.
    const QString reference = folder.filePath("reference.tsv");
    data->export_to(reference.toStdString());
    EXPECT_EQ(readFile(target), readFile(reference));
    // readFile gives an empty string for a file it cannot open, so two missing files would compare
    // equal above. Real content rules that out.
    EXPECT_NE(readFile(target).find("Homo sapiens"), std::string::npos);
}

TEST_F(RecordDialogTest, CancellingTheFileDialogDoesNothing) {
    DialogSeamGuard seam;
    open(recordOf(RecordFlag::Void, "Per sample", perSample()));
    // A null string is what QFileDialog returns when the user cancels.
    seam.fileName({});
    clickSave();
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 1u; }));
    // Nothing is to come: a short bounded wait for a box or a close that must not follow.
    testing::gui_settle();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(seam.shown().size(), 1u);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(RecordDialogTest, AFailedSaveKeepsTheDialogOpenAndSaysWhy) {
    DialogSeamGuard seam;
    open(recordOf(RecordFlag::Void, "Per sample", perSample()));
    // Below a plain file: no user, root included, can write there.
    const QString blocker = folder.filePath("not-a-folder");
    { std::ofstream(blocker.toStdString()) << "x"; }
    // The path runs through a plain file, so opening it fails with the system's "Not a directory",
    // the reason expected in the box below.
    const QString target = blocker + "/out.tsv";
    seam.fileName(target);
    seam.answer(QMessageBox::Ok);
    clickSave();
    // The first entry is the file dialog, the second the message box that reports the failure.
    ASSERT_TRUE(gui_wait_until([&] { return seam.shown().size() == 2u; }));
    // The dialog must stay open: a short bounded wait for a close that must not follow.
    testing::gui_settle();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(seam.shown().size(), 2u);
    const auto& box = seam.shown()[1];
    EXPECT_EQ(box.kind, "message");
    EXPECT_EQ(box.title, "Loomset dialog test");
    EXPECT_TRUE(box.text.contains(target)) << box.text.toStdString();
    EXPECT_TRUE(box.informativeText.contains("Not a directory")) << box.informativeText.toStdString();

    // The user can try again elsewhere.
    const QString retry = folder.filePath("retry.tsv");
    seam.fileName(retry);
    clickSave();
    EXPECT_TRUE(closes());
    EXPECT_TRUE(QFileInfo::exists(retry));
}

}  // namespace
}  // namespace loomset::gui
