#include "gui_app.h"

#include <gtest/gtest.h>

#include <QStyleFactory>
#include <QTest>

namespace loomset::testing {

namespace {

QApplication* application = nullptr;

class GuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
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

}  // namespace loomset::testing
