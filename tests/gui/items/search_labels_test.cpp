// The list's search field (find next, wrap, F3) and the summary and document labels.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "gui/items/html_label.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/items/view_search_widget.h"
#include "gui/items/widget_item.h"
#include "library/util/error.h"

namespace loomset::gui {
namespace {

// Drives the search field over a tree of six sorted names and reads the result back as the tree's
// current item, then checks the two labels on their own. The search keeps its place through the
// tree's current row: each findNext() starts after that row, so the tests steer it by setting the
// current item. Key and focus tests first show the window and wait until it is active, because
// focus and shortcuts depend on that.
const ItemFields kFields{"name"};
const widgets::ColorMap kLight{{"#000", "#abaaa8"}, {"#ff0000", "#ee4e5f"}, {"#ffa500", "#eb9597"}};

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = new TreeWidget(&window);
        tree->setColumnCount(1);
        for (const char* name : {"apple", "Banana", "bandana", "cherry", "BANJO", "urban"}) {
            (new WidgetItem(tree, kFields))->set("name", QString(name));
        }
        // The tests rely on this order, which ignores case: apple, Banana, bandana, BANJO, cherry,
        // urban. Row 3 is therefore "BANJO".
        tree->sortByColumn(0, Qt::AscendingOrder);
        search = new ViewSearchWidget(tree, kLight, &window);
    }
    // The placeholder keeps "no current item" distinct from an item with empty text.
    QString current() { return tree->currentItem() ? tree->currentItem()->text(0) : QString("<none>"); }
    // The window is the parent of the tree and the search field and deletes both, so the raw
    // pointers below need no delete.
    QWidget window;
    TreeWidget* tree;
    ViewSearchWidget* search;
};

TEST_F(SearchTest, FindNextWalksTheMatchesAndWraps) {
    // The anchor shows that the text is a regular expression: "urban" contains "ban" but must not
    // match. Upper and lower case count as equal.
    search->setText("^ban");
    QStringList seen;
    // Three rows match, so the fourth call must wrap round to the first of them.
    for (int i = 0; i < 4; ++i) {
        search->findNext();
        seen << current();
    }
    EXPECT_EQ(seen, (QStringList{"Banana", "bandana", "BANJO", "Banana"}));
}

TEST_F(SearchTest, StartsAfterTheCurrentRowAndTestsItLast) {
    tree->setCurrentItem(tree->topLevelItem(3));  // "BANJO"
    search->setText("ban");
    // "BANJO" matches too, but the search begins at the row after it; "cherry" does not match, so
    // "urban" is next.
    search->findNext();
    EXPECT_EQ(current(), "urban");
    search->setText("banjo");
    search->findNext();
    // The first call wraps from "urban" to "BANJO", the only match. The second passes over the
    // other rows and comes back to the current one, which is tested last.
    search->findNext();
    EXPECT_EQ(current(), "BANJO");
}

TEST_F(SearchTest, EmptyOrInvalidPatternsFindNothing) {
    tree->setCurrentItem(tree->topLevelItem(0));
    search->setText("");
    search->findNext();
    EXPECT_EQ(current(), "apple");
    // The unclosed group makes the expression invalid; the current row must stay as it was.
    search->setText("(ban");
    search->findNext();
    EXPECT_EQ(current(), "apple");
    // With no rows left there is nothing to start from or wrap to, and the search must still
    // return.
    tree->clear();
    search->setText("a");
    search->findNext();
    EXPECT_EQ(current(), "<none>");
}

TEST_F(SearchTest, F3AndReturnFindNext) {
    auto* action = search->findChild<QAction*>("findNext");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Find next: F3");
    EXPECT_EQ(action->toolTip(), "Find next: F3");
    EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::FindNext));
    EXPECT_FALSE(action->icon().isNull());

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    search->setFocus();
    QTest::keyClicks(search, "cher");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(current(), "cherry");
    search->clear();
    // The current row is "cherry", so the next name containing "an" is "urban", ahead of the
    // earlier matches that need a wrap.
    QTest::keyClicks(search, "an");
    // Moving the focus to the tree shows that F3 works outside the search field as well.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F3);
    EXPECT_EQ(current(), "urban");
}

TEST_F(SearchTest, GainingFocusSelectsTheWholeText) {
    auto* other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    search->setText("bandana");
    // Another widget must hold the focus first, otherwise the click would not make the search
    // field gain it.
    other->setFocus();
    // Drops any selection already present, so that only the click can bring it about.
    search->deselect();
    // A click places the cursor first; the selection follows on the next turn of the loop.
    QTest::mouseClick(search, Qt::LeftButton, {}, QPoint(10, search->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return search->selectedText() == "bandana"; }, 1000));
}

TEST(InfoLabel, ShowsADashUntilItHasAValue) {
    InfoLabel label("Samples");
    EXPECT_EQ(label.text(), "Samples: -");
    EXPECT_EQ(label.value().toString(), "-");
    label.setValue(1234567);
    EXPECT_EQ(label.text(), "Samples: 1,234,567");
    // The grouping commas belong to the shown text only; the stored value stays the plain number.
    EXPECT_EQ(label.value().toInt(), 1234567);
    label.setValue("many");
    EXPECT_EQ(label.text(), "Samples: many");
    label.setValue();
    EXPECT_EQ(label.text(), "Samples: -");
    EXPECT_EQ(InfoLabel("Markers", 12).text(), "Markers: 12");
}

TEST(HtmlLabel, ShowsTheDocumentAndFailsOnAMissingFile) {
    QTemporaryDir dir;
    QString path = dir.filePath("about.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>Hello <a href=\"https://example.org\">there</a></p>");
    // Closing flushes the text to disk before the label reads the file.
    file.close();
    HtmlLabel label(path);
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    EXPECT_TRUE(label.text().contains("Hello"));
    EXPECT_TRUE(label.wordWrap());
    EXPECT_TRUE(label.openExternalLinks());
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);

    QString missing = dir.filePath("none.html");
    try {
        HtmlLabel none(missing);
        // Reached only if the constructor did not throw; an exception of another type passes the
        // handler and fails the test too.
        FAIL() << "no error";
    } catch (const OSError& e) {
        EXPECT_EQ(std::string(e.what()), "No such file or directory: '" + missing.toStdString() + "'");
    }
}

}  // namespace
}  // namespace loomset::gui
