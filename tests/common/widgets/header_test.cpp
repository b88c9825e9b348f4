// Header: the merging rule of tool and task texts, and a label block that only ever widens.

#include <gtest/gtest.h>

#include <QLabel>

#include "../worker/qt_support.h"
#include "common/widgets/header.h"
#include "common/widgets/scaling_image.h"

namespace loomset::widgets {
namespace {

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
    QLabel* label(const Header& h, const char* name) { return h.findChild<QLabel*>(name); }
    // Marks a hidden label with its own word, so that it cannot be mistaken for a visible label
    // with an empty text. isHidden() also works here, where the header itself is not shown.
    QString shown(const Header& h, const char* name) {
        auto* l = label(h, name);
        return l->isHidden() ? QStringLiteral("<hidden>") : l->text();
    }
};

TEST_F(HeaderTest, GivenTextsReplaceAbsentOnesKeep) {
    Header h;
    h.setTool("Loomset", "by us", "Tool description");
    EXPECT_EQ(shown(h, "toolTitle"), "Loomset");
    EXPECT_EQ(shown(h, "citation"), "by us");
    EXPECT_EQ(shown(h, "description"), "Tool description");
    EXPECT_EQ(shown(h, "taskTitle"), "<hidden>");

    h.showTask("Files", "Add your files");
    EXPECT_EQ(shown(h, "taskTitle"), "Files");
    EXPECT_EQ(shown(h, "description"), "Add your files");
    // A task takes the place of the tool's title and citation, but their texts are kept for the
    // next showTool().
    EXPECT_EQ(shown(h, "toolTitle"), "<hidden>");
    EXPECT_EQ(shown(h, "citation"), "<hidden>");

    // A sub-page with only a description keeps its step's title.
    h.showTask(std::nullopt, "Please wait...");
    EXPECT_EQ(shown(h, "taskTitle"), "Files");
    EXPECT_EQ(shown(h, "description"), "Please wait...");

    // Tool and task each keep their own description, so the tool's text returns although the task
    // has overwritten the label.
    h.showTool();
    EXPECT_EQ(shown(h, "toolTitle"), "Loomset");
    EXPECT_EQ(shown(h, "description"), "Tool description");
    EXPECT_EQ(shown(h, "taskTitle"), "<hidden>");

    // An empty text is a given text.
    h.showTool(std::nullopt, QString());
    EXPECT_EQ(shown(h, "citation"), "");
    h.showTask(QString());
    EXPECT_EQ(shown(h, "taskTitle"), "");
    EXPECT_EQ(shown(h, "description"), "Please wait...");
}

TEST_F(HeaderTest, LabelBlockWidensButNeverNarrows) {
    Header h;
    auto* block = h.labelBlock();
    h.showTask("A", "b");
    h.updateLabelWidth();
    int small = block->minimumWidth();
    EXPECT_GT(small, 0);

    h.showTask("A much longer title", "and a description that is far longer than the first one was");
    h.updateLabelWidth();
    int wide = block->minimumWidth();
    EXPECT_GT(wide, small);

    // The short texts from the start return, yet the block keeps the wide minimum, so it does not
    // jump between pages.
    h.showTask("A", "b");
    h.updateLabelWidth();
    EXPECT_EQ(block->minimumWidth(), wide);
    h.show();
    EXPECT_GE(block->width(), wide);
}

TEST_F(HeaderTest, ProjectLogoScalesToTheHeight) {
    QPixmap logo(128, 64);
    logo.fill(Qt::black);
    ScalingImage image(logo);
    // Before it has been given a height, the image asks for almost no room.
    EXPECT_EQ(image.sizeHint(), QSize(1, 1));
    EXPECT_EQ(image.minimumSizeHint(), QSize(1, 1));
    image.resize(10, 30);
    image.show();
    // Only the height counts: 128 x 64 at height 30 gives 128 * 30 / 64 = 60, whatever the width
    // of 10 says.
    EXPECT_EQ(image.sizeHint(), QSize(60, 30));
    ASSERT_FALSE(image.pixmap().isNull());
    // Compared in device-independent pixels, so the result also holds on a high-density screen.
    EXPECT_EQ(image.pixmap().deviceIndependentSize().toSize(), QSize(60, 30));
}

}  // namespace
}  // namespace loomset::widgets
