// VectorPixmap and its colour maps, the resource lookup, and the spinner's wall-clock angle.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "../worker/qt_support.h"
#include "common/widgets/resources.h"
#include "common/widgets/spinning_circle.h"
#include "common/widgets/vector_pixmap.h"

namespace loomset::widgets {
namespace {

// Fixture tests write small SVG texts into a temporary folder of their own and check the pixels
// VectorPixmap renders from them, or the error it throws when the file is absent. Colour
// replacement is tested on plain strings and needs neither the folder nor the application object.
// The remaining cases check where resource paths lead and sample the spinner's angle before and
// after real waits, so they depend on elapsed time.
class PixmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        loomset::testing::ensure_application();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an
        // unusable folder.
        ASSERT_TRUE(dir_.isValid());
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The QFile closes on return, which flushes the text before the caller loads the path.
    QString write(const QString& name, const QByteArray& text) {
        QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir dir_;
};

// For "#f00" with the keys "#f0" and "#f00", the first key matches at position 0 and gives "#f00".
// Scanning goes on at the last "0", which is copied as it is, so the result is "#f000".
TEST(ColorMap, KeysAreTriedInMapOrderAtEachPosition) {
    ColorMap map{{"#000", "#454241"}, {"#f00", "#ee4e5f"}, {"#f88", "#eb9597"}};
    EXPECT_EQ(applyColorMap(R"(fill="#000" stroke="#f00" x="#f88")", map),
              R"(fill="#454241" stroke="#ee4e5f" x="#eb9597")");
    // A replacement is never scanned again, and an earlier key wins over a longer later one.
    EXPECT_EQ(applyColorMap("#f00", {{"#f0", "#f00"}, {"#f00", "x"}}), "#f000");
    EXPECT_EQ(applyColorMap("abc", {}), "abc");
}

TEST_F(PixmapTest, RendersTheMappedColoursAtTheGivenSize) {
    QString path = write("square.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">)"
                                       R"(<rect x="0" y="0" width="10" height="20" fill="#f00"/></svg>)");
    VectorPixmap plain(path);
    EXPECT_EQ(plain.deviceIndependentSize().toSize(), QSize(10, 20));
    // width() and height() count device pixels, as the image does, so this is the centre at any
    // device pixel ratio. The size checks use device-independent units instead.
    EXPECT_EQ(plain.toImage().pixelColor(plain.width() / 2, plain.height() / 2), QColor("#ff0000"));

    // The map key must be spelled as in the file, "#f00". The given size replaces the drawing's
    // own 10 by 20, even though the proportions differ.
    VectorPixmap mapped(path, QSize(30, 30), {{"#f00", "#00ff00"}});
    EXPECT_EQ(mapped.deviceIndependentSize().toSize(), QSize(30, 30));
    EXPECT_EQ(mapped.toImage().pixelColor(mapped.width() / 2, mapped.height() / 2), QColor("#00ff00"));
    // Outside the drawing the pixmap stays transparent.
    QString small = write("dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                     R"(<rect x="0" y="0" width="2" height="2" fill="#000"/></svg>)");
    EXPECT_EQ(VectorPixmap(small).toImage().pixelColor(8, 8).alpha(), 0);
}

TEST_F(PixmapTest, AMissingFileNamesItself) {
    QString path = dir_.filePath("missing.svg");
    try {
        VectorPixmap pixmap(path);
        // Reached only when the constructor returns. FAIL records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const VectorResourceError& e) {
        EXPECT_EQ(std::string(e.what()), "Vector resource not found: " + path.toStdString());
    }
}

TEST_F(PixmapTest, ResourceLookupPointsBesideTheProgram) {
    QString shared = resources::get("icons/svg/search.svg");
    QString own = resources::get("gui", "docs/about.html");
    EXPECT_TRUE(shared.endsWith("resources/common/icons/svg/search.svg")) << shared.toStdString();
    EXPECT_TRUE(own.endsWith("resources/gui/docs/about.html")) << own.toStdString();
    EXPECT_FALSE(shared.startsWith(QStringLiteral(LOOMSET_TEST_DATA_DIR))) << "found through the source tree";
    // The shared icons are copied next to the test program and load.
    EXPECT_TRUE(QFileInfo::exists(shared)) << shared.toStdString();
    EXPECT_FALSE(VectorPixmap(shared, QSize(16, 16)).isNull());
}

TEST_F(PixmapTest, SpinnerTurnsWithTheClockAndFreezesOnStop) {
    SpinningCircle spinner;
    EXPECT_EQ(spinner.size(), QSize(20, 20));
    spinner.start();
    double a = spinner.angle();
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 360.0);
    // The angle follows the clock: the test measures the turn over a known time.
    QTest::qWait(100);
    double b = spinner.angle();
    // 100 ms is a twentieth of a turn: 18 degrees, modulo a full turn.
    double turned = std::fmod(b - a + 360.0, 360.0);
    // A turn takes 2 s, so 120 degrees allow the wait to stretch to about 667 ms on a busy
    // machine. Adding 360 before fmod handles the wrap: from 350 to 8 gives 18, not -342.
    EXPECT_GE(turned, 15.0);
    EXPECT_LE(turned, 120.0);
    spinner.stop();
    double frozen = spinner.angle();
    // It must not move: a short bounded wait for a turn that must not come.
    QTest::qWait(50);
    // Exact comparison of doubles is right here, because a stopped spinner must return the same
    // stored angle however much time passes.
    EXPECT_EQ(spinner.angle(), frozen);
    EXPECT_FALSE(spinner.isSpinning());
}

}  // namespace
}  // namespace loomset::widgets
