// The painted widgets take their colours from the palette: a changed palette changes them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>

#include "common/widgets/frame.h"
#include "gui/items/tree_widget.h"

namespace loomset::gui {
namespace {

// Renders widgets with grab() and compares single pixels with a palette in which each role set has
// its own colour, so a wrong role shows up as a wrong pixel. The header test installs the palette
// through AppPalette, while the separator and frame get it directly. Widget coordinates are
// logical and the grabbed image is in device pixels, hence the scaling by the pixel ratio.
QPalette testPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor("#102030"));
    p.setColor(QPalette::Light, QColor("#405060"));
    p.setColor(QPalette::Midlight, QColor("#00ff00"));
    p.setColor(QPalette::Mid, QColor("#0000ff"));
    p.setColor(QPalette::Text, QColor("#ff0000"));
    return p;
}

// The program sets its palette application-wide, as here; style sheets see only that one.
struct AppPalette {
    // The old palette is copied in the initialiser list, before the body replaces it.
    AppPalette() : saved(QApplication::palette()) { QApplication::setPalette(testPalette()); }
    ~AppPalette() { QApplication::setPalette(saved); }
    QPalette saved;
};

TEST(Painting, HeaderSectionsUseThePaletteLines) {
    // Declared before the tree, so the tree is destroyed first and the old palette returns after
    // it.
    AppPalette palette;
    TreeWidget tree;
    tree.setColumnCount(2);
    tree.setHeaderLabels({"name", "count"});
    tree.resize(300, 120);
    tree.show();
    auto* header = tree.header();
    QImage image = header->grab().toImage();
    double dpr = image.devicePixelRatio();
    int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    int bottom = header->height() - 1;
    EXPECT_EQ(image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(bottom * dpr)), QColor("#0000ff"));
    // The last pixel column of section 0, where the line between the sections is expected.
    int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    EXPECT_EQ(image.pixelColor(static_cast<int>(edge * dpr), static_cast<int>(dpr * 2)), QColor("#00ff00"));
}

TEST(Painting, SeparatorIsMidAndFrameATranslucentShade) {
    widgets::VLineSeparator line;
    line.setPalette(testPalette());
    line.resize(line.width(), 40);
    QImage image = line.grab().toImage();
    double dpr = image.devicePixelRatio();
    EXPECT_EQ(line.width(), 2 + 8);
    EXPECT_EQ(image.pixelColor(static_cast<int>(5 * dpr), static_cast<int>(20 * dpr)), QColor("#0000ff"));

    widgets::Frame frame;
    frame.setPalette(testPalette());
    // Without the fill there would be no window colour under the translucent shade.
    frame.setAutoFillBackground(true);
    frame.resize(40, 40);
    QImage shaded = frame.grab().toImage();
    QColor inside = shaded.pixelColor(shaded.width() / 2, shaded.height() / 2);
    QColor window("#102030");
    // Black at alpha 4 over the window colour: at most one step darker per channel.
    EXPECT_LE(inside.blue(), window.blue());
    // Window blue is 0x30 = 48; black at 4/255 gives about 47.2, so 47 and 48 pass.
    EXPECT_GE(inside.blue(), window.blue() - 1);
    QColor border = shaded.pixelColor(0, shaded.height() / 2);
    EXPECT_LT(border.blue(), inside.blue());
}

}  // namespace
}  // namespace loomset::gui
