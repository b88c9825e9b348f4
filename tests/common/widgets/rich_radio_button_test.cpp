// RichRadioButton: the description widens the button and belongs to it, so a press on the
// description checks the button like a press on its text.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QTest>

#include "../worker/qt_support.h"
#include "common/widgets/rich_radio_button.h"

namespace loomset::widgets {
namespace {

class RichRadioButtonTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_F(RichRadioButtonTest, TextIsBoldAndTheDescriptionWidensTheButton) {
    RichRadioButton rich("G-INS-i", "(thorough, slow, recommended for <200 sequences)");
    QRadioButton plain("G-INS-i");
    plain.setFont(rich.font());
    EXPECT_TRUE(rich.font().bold());
    EXPECT_EQ(rich.font().letterSpacing(), 1);
    QFont normal = rich.font();
    normal.setBold(false);
    normal.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const int described = QFontMetrics(normal).horizontalAdvance(rich.description());
    EXPECT_GE(rich.sizeHint().width(), plain.sizeHint().width() + described);
    EXPECT_EQ(rich.sizeHint().height(), plain.sizeHint().height());
}

TEST_F(RichRadioButtonTest, PressOnTheDescriptionChecksTheButton) {
    QWidget window;
    auto* first = new RichRadioButton("Auto", "(depends on data size)", &window);
    auto* second = new RichRadioButton("FFT-NS-1", "(fast, progressive method)", &window);
    QButtonGroup group;
    group.addButton(first);
    group.addButton(second);
    first->setChecked(true);
    first->move(0, 0);
    second->move(0, 40);
    second->resize(second->sizeHint());
    window.resize(600, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Near the right end of the description, well past the plain button's own text.
    const QPoint onDescription(second->sizeHint().width() - 4, second->height() / 2);
    QTest::mouseClick(second, Qt::LeftButton, {}, onDescription);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());

    // Past the description nothing happens.
    second->resize(second->sizeHint().width() + 100, second->height());
    first->setChecked(true);
    QTest::mouseClick(second, Qt::LeftButton, {},
                      QPoint(second->sizeHint().width() + 50, second->height() / 2));
    EXPECT_FALSE(second->isChecked());
}

}  // namespace
}  // namespace loomset::widgets
