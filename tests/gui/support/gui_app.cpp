/*
 * Creates the one QApplication the tests share and wraps QTest's waits and mouse events for them.
 * An environment object registered during static initialisation installs a message filter and then
 * builds the application when GoogleTest starts its run, and deletes it at the end. gui_app()
 * therefore gives null before the environment is set up and after it is torn down.
 */
#include "gui_app.h"

#include <gtest/gtest.h>

#include <QStyleFactory>
#include <QTest>

namespace loomset::testing {

namespace {

QApplication* application = nullptr;
QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says this for every window it shows; it tells nothing about a test.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
    defaultHandler(type, context, message);
}

class GuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        defaultHandler = qInstallMessageHandler(quietHandler);
        application = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    }
    void TearDown() override {
        delete application;
        application = nullptr;
    }
};

// Registered before main() runs the tests.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiAppEnvironment);

}  // namespace

QApplication* gui_app() {
    return application;
}

bool gui_wait_until(const std::function<bool()>& done, int ms) {
    return QTest::qWaitFor(done, ms);
}

void gui_settle(int ms) {
    // The condition never holds, so the wait always lasts the full ms.
    [[maybe_unused]] const bool never = QTest::qWaitFor([] { return false; }, ms);
}

void gui_double_click(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

}  // namespace loomset::testing
