#pragma once
// Arms the dialog seam for one test: queued answers replace the user, a box or file dialog
// with no queued answer fails the test, and so does an answer still queued at the end.

#include <gtest/gtest.h>

#include "common/widgets/dialog_seam.h"

namespace loomset::testing {

class DialogSeamGuard {
public:
    DialogSeamGuard() {
        widgets::DialogSeam::arm([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }
    ~DialogSeamGuard() {
        EXPECT_EQ(widgets::DialogSeam::pendingAnswers(), 0) << "a queued message box answer was never used";
        EXPECT_EQ(widgets::DialogSeam::pendingFileNames(), 0) << "a queued file name was never used";
        widgets::DialogSeam::disarm();
    }
    DialogSeamGuard(const DialogSeamGuard&) = delete;
    DialogSeamGuard& operator=(const DialogSeamGuard&) = delete;

    void answer(QMessageBox::StandardButton button) { widgets::DialogSeam::setNextAnswer(button); }
    void fileName(const QString& name) { widgets::DialogSeam::setNextFileName(name); }
    void fileNames(const QStringList& names) { widgets::DialogSeam::setNextFileNames(names); }
    const std::vector<widgets::DialogSeam::Shown>& shown() const { return widgets::DialogSeam::shown(); }
};

}  // namespace loomset::testing
