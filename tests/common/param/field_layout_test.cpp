// FieldLayout: the input in the rightmost 120 px, the label up to 6 px before it, and no new
// layout for a row narrower than the input column.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "../worker/qt_support.h"
#include "common/param/field_layout.h"

namespace loomset::param {
namespace {

TEST(FieldLayoutTest, InputTakesTheRightmostColumn) {
    loomset::testing::ensure_application();
    QWidget row;
    auto* label = new QLabel("A rather long label: ", &row);
    auto* input = new QLineEdit(&row);
    auto* layout = new FieldLayout(label, input);
    row.setLayout(layout);

    EXPECT_EQ(layout->sizeHint().width(), label->sizeHint().width() + 6 + 120 + 10);
    EXPECT_EQ(layout->sizeHint().height(), std::max(label->sizeHint().height(), input->sizeHint().height()));
    EXPECT_EQ(layout->minimumSize(), input->sizeHint());

    // (The entry keeps its own height, centred in the row.)
    auto columns = [&] { return std::pair(input->geometry(), label->geometry()); };
    layout->setGeometry(QRect(0, 0, 400, 30));
    EXPECT_EQ(input->geometry().left(), 280);
    EXPECT_EQ(input->geometry().width(), 120);
    EXPECT_EQ(label->geometry().left(), 0);
    EXPECT_EQ(label->geometry().right(), 280 - 6 - 1);

    const auto wide = columns();
    layout->setGeometry(QRect(0, 0, 100, 30));
    EXPECT_EQ(columns(), wide);
}

}  // namespace
}  // namespace loomset::param
