#pragma once
// The real window on its Files page, offscreen, with helpers to load inputs and read the list.

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "common/widgets/header.h"
#include "common/widgets/navigation_footer.h"
#include "common/worker/worker_thread.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/steps/input/input_items.h"
#include "gui/steps/input/step_input.h"
#include "support/dialog_seam_guard.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"
#include "tests/gui/support/step_frame.h"

namespace loomset::gui::testing {

namespace fs = std::filesystem;
using loomset::testing::gui_wait_until;

class InputPageTest : public ::testing::Test {
protected:
    // Opens the window (with `files` on its command line) and waits for the Files page to idle.
    void open(const QStringList& files = {}) {
        // The window has to exist before the spy, and the spy before the event loop runs, or the
        // signal of a quick load could be missed.
        window = std::make_unique<Main>(files);
        QSignalSpy done(input(), &StepInput::signalDone);  // the machine starts with the event loop
        window->show();
        ASSERT_TRUE(gui_wait_until([&] { return window->machine->isRunning(); }));
        // Without files the machine stops at the page before this one, so one Next is needed. With
        // files it gets here by itself and the load is awaited instead.
        if (files.isEmpty()) {
            window->machine->navigate(NavigateAction::Next);
        } else {
            // The load may already have ended while the machine was starting. wait() sees only
            // signals that arrive during the wait, so the count is checked first.
            ASSERT_TRUE(done.count() > 0 || done.wait(20000));
        }
        ASSERT_TRUE(waitIdle());
    }
    void TearDown() override {
        // The window is null in a test that never called open().
        if (window) {
            window->onReject();  // stop any load before the window goes
            window.reset();
        }
    }

    StepInput* input() const { return static_cast<StepInput*>(window->machine->states.at("input")); }
    bool onFilesPage() const { return window->machine->configuration().contains(input()); }
    bool waitIdle(int ms = 20000) {
        return gui_wait_until([&] { return onFilesPage() && !input()->isBusy(); }, ms);
    }
    template <class T>
    T* child(const char* name) const {
        return input()->widget->findChild<T*>(QLatin1String(name));
    }
    TreeWidget* list() const { return child<TreeWidget>("inputList"); }
    QString summary(const char* name) const { return info_text(input()->widget, name); }
    widgets::NavigationButton* button(const char* name) const { return window->footer->button(name); }
    bool enabled(const char* name) const { return button(name)->isVisible() && button(name)->isEnabled(); }

    // Names of the loaded files in load order (the order the export reads them).
    std::vector<std::string> loadOrder() const {
        std::vector<std::string> out;
        for (const auto& [key, file] : input()->data.files)
            out.push_back(file->name());
        return out;
    }
    // Column-0 texts of the top-level rows as shown.
    QStringList shownRows() const { return shown_rows(list()); }
    QTreeWidgetItem* row(const QString& name) const { return shown_row(list(), name); }

    // Drops `paths` on the page as a file manager would.
    void drop(const std::vector<fs::path>& paths) {
        QList<QUrl> urls;
        for (const auto& p : paths)
            urls << QUrl::fromLocalFile(qpath(p));
        drop(urls);
    }
    void drop(const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        auto* frame = child<QWidget>("dropFrame");
        const QPointF at(frame->width() / 2.0, frame->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        ASSERT_TRUE(enter.isAccepted());
        ASSERT_EQ(enter.dropAction(), Qt::LinkAction);
        QDropEvent event(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    }
    void dropAndWait(const std::vector<fs::path>& paths) {
        QSignalSpy done(input(), &StepInput::signalDone);
        drop(paths);
        ASSERT_TRUE(done.count() > 0 || done.wait(20000));
        ASSERT_TRUE(waitIdle());
    }

    // Declared before the window, so the folder is destroyed after it.
    loomset::testing::TempDir dir;
    std::unique_ptr<Main> window;
};

}  // namespace loomset::gui::testing
