// The list of findings and the line of summary links: what they show, their size, and the
// clicks that open a record, driven with the mouse on the real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QGlyphRun>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include "gui/records/record_log_view.h"
#include "gui/records/summary_report_view.h"
#include "tests/gui/records/record_fixtures.h"

namespace loomset::gui {
namespace {

using model::Record;
using model::RecordFlag;
using testing::recordOf;

// Feeds the list of findings and the line of summary links with sample records, then moves and
// clicks the mouse on them. Clicks are read back through a QSignalSpy on link_clicked, whose first
// argument is the record itself, told apart by its title. The list is hit at pixel positions
// worked out from its rows and font, the links as labels found by object name. Both views are
// children of a window that must be shown first, since visibility and geometry depend on it.
QString titleOf(const QList<QVariant>& signal) {
    return QString::fromStdString(signal.at(0).value<Record>().title);
}

// Tests address rows in the shown order, not the appended one: 0 is the failure, 1 the warning, 2
// and 3 the two infos.
class RecordLogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        view = new RecordLogView(&window);
        layout->addWidget(view);
        // The stretch takes the spare height of the page. Without it the layout could offer the
        // view more than its own height, and the size test would say less.
        layout->addStretch();
        // Appended: info, warning, info, failure; and nothing, which is not kept.
        log.append(recordOf(RecordFlag::Info, "No disjoint groups"));
        log.append(recordOf(RecordFlag::Warn, "Markers padded to equal length"));
        log.append(std::nullopt);
        log.append(recordOf(RecordFlag::Info, "No pairs without a common marker"));
        log.append(recordOf(RecordFlag::Fail, "Outlier test failed"));
        view->setLog(log);
        window.resize(600, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QStringList rows(int role = Qt::DisplayRole) const {
        QStringList texts;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QVariant value = view->model()->index(r, 0).data(role);
            // The user role holds a whole Record, which has no string form, so its title stands
            // for it.
            texts << (role == Qt::UserRole ? QString::fromStdString(value.value<Record>().title)
                                           : value.toString());
        }
        return texts;
    }
    // A point on the title of `row`, or `x` pixels from the row's left edge.
    QPoint at(int row, int x = 30) const {
        // The rectangle is in viewport coordinates, so mouse events built from it have to go to
        // the viewport, not to the view.
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        return {rect.left() + x, rect.center().y()};
    }
    int rowWidth(int row) const {
        // The title starts 24 pixels into the row and 4 more follow it, which makes 28. A title
        // 100 pixels wide gives a row of 128.
        return QFontMetrics(view->font()).horizontalAdvance(rows(Qt::UserRole).at(row)) + 28;
    }

    QWidget window;
    RecordLogView* view = nullptr;
    model::RecordLog log;
};

TEST_F(RecordLogViewTest, ShowsFailuresThenWarningsThenInfosEachInAppendedOrder) {
    // Appended as info, warning, info, failure: the failure moves from last to first, while the
    // two infos keep their order.
    EXPECT_EQ(rows(Qt::UserRole), (QStringList{"Outlier test failed", "Markers padded to equal length",
                                               "No disjoint groups", "No pairs without a common marker"}));
    EXPECT_EQ(rows().at(0), "Fail \"Outlier test failed\"");
    EXPECT_EQ(rows().at(1), "Warn \"Markers padded to equal length\"");
    EXPECT_EQ(rows().at(3), "Info \"No pairs without a common marker\"");
    EXPECT_EQ(view->model()->index(1, 0).data(Qt::UserRole).value<Record>().type, RecordFlag::Warn);
}

TEST_F(RecordLogViewTest, EachLogReplacesThePreviousOne) {
    model::RecordLog other;
    other.append(recordOf(RecordFlag::Info, "Only this"));
    view->setLog(other);
    EXPECT_EQ(rows(Qt::UserRole), QStringList{"Only this"});
    // An empty log has to ask for no height at all, so that the list leaves no gap in its page.
    view->setLog({});
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(view->sizeHint().height(), 0);
}

TEST_F(RecordLogViewTest, IsExactlyAsLargeAsItsRecords) {
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int r = 0; r < 4; ++r)
        widest = std::max(widest, rowWidth(r));
    // Each row is the font's height plus 12: with a font 15 pixels high, four rows of 27 make 108.
    // The width is that of the longest title's row.
    EXPECT_EQ(view->sizeHint(), QSize(widest, 4 * (metrics.height() + 12)));
    // Laid out in a page with room to spare, it takes its own height and no more.
    EXPECT_EQ(view->height(), view->sizeHint().height());
    // With both scroll bars off, a row outside the view could not be reached, which is why the
    // size has to be exact.
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    EXPECT_TRUE(view->hasMouseTracking());
}

TEST_F(RecordLogViewTest, TheTitleUnderThePointerIsALink) {
    QWidget* viewport = view->viewport();
    QTest::mouseMove(viewport, at(1));
    EXPECT_EQ(view->hoveredRow(), 1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(viewport, at(1, 10));  // over the glyph
    // -1 stands for no row: the pointer is inside row 1 but not on its title.
    EXPECT_EQ(view->hoveredRow(), -1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(viewport, at(2, 24));  // the title's first pixel column
    EXPECT_EQ(view->hoveredRow(), 2);
    // Both ends belong to the link. With a title 100 pixels wide, offsets 24 to 128 hit it and 129
    // misses.
    QTest::mouseMove(viewport, at(2, rowWidth(2)));
    EXPECT_EQ(view->hoveredRow(), 2);
    QTest::mouseMove(viewport, at(2, rowWidth(2) + 1));  // past the title
    EXPECT_EQ(view->hoveredRow(), -1);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RecordLogViewTest, AHoveredTitleIsUnderlined) {
    const QRect row = view->visualRect(view->model()->index(0, 0));
    const QImage plain = view->viewport()->grab(row).toImage();
    QTest::mouseMove(view->viewport(), at(0));
    const QImage hovered = view->viewport()->grab(row).toImage();
    EXPECT_NE(plain, hovered);
    // Offset 4 is still in the same row but left of the title. Getting the plain image back shows
    // that the row as such has no hover look.
    QTest::mouseMove(view->viewport(), at(0, 4));
    EXPECT_EQ(view->viewport()->grab(row).toImage(), plain);
}

TEST_F(RecordLogViewTest, ALeftClickOnATitleEmitsItsRecord) {
    QSignalSpy clicked(view, &RecordLogView::link_clicked);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(1));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(titleOf(clicked.at(0)), "Markers padded to equal length");

    // Three clicks that must emit nothing: left of the title, on it with the wrong button, and
    // past its end.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(3, 10));  // the glyph
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at(3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(3, rowWidth(3) + 5));
    EXPECT_EQ(clicked.count(), 1);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(3));
    // Fatal, because the next line reads the second emission and would run out of range without
    // it.
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(titleOf(clicked.at(1)), "No pairs without a common marker");
}

// The order here differs from that of the links, where the input file comes second, and "Whole
// dataset" is not the link's text "Total". A view that went by position or by label would be
// caught.
model::SummaryReport report() {
    return {recordOf(RecordFlag::Void, "Whole dataset"), recordOf(RecordFlag::Void, "Per sample"),
            recordOf(RecordFlag::Void, "Per marker"), recordOf(RecordFlag::Void, "Per input file")};
}

class SummaryReportViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        view = new SummaryReportView(&window);
        layout->addWidget(view);
        window.show();
    }
    // The labels are named after their keys, so "total" finds "summary_total". An unknown key
    // gives null.
    QLabel* link(const char* key) const { return view->findChild<QLabel*>(QString("summary_") + key); }
    QWidget window;
    SummaryReportView* view = nullptr;
};

TEST_F(SummaryReportViewTest, IsHiddenWithoutAReport) {
    // isVisible is true only if the parent is shown too. SetUp shows the window first, so false
    // here means that the view hides itself.
    EXPECT_FALSE(view->isVisible());
    view->setReport(report());
    EXPECT_TRUE(view->isVisible());
    view->setReport(std::nullopt);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(SummaryReportViewTest, OneLineOfLinksSeparatedByCommas) {
    view->setReport(report());
    QStringList texts;
    for (int i = 0; i < view->layout()->count(); ++i) {
        // Layout items that hold no QLabel, such as spacers, are passed over.
        if (auto* label = qobject_cast<QLabel*>(view->layout()->itemAt(i)->widget())) texts << label->text();
    }
    EXPECT_EQ(texts, (QStringList{"➡", "Summary reports:", "Total", ", ", "per input file", ", ",
                                  "per sample", ", ", "per marker"}));
    EXPECT_EQ(view->layout()->contentsMargins(), QMargins());
    // The gaps between links come from the ", " labels alone, so any layout spacing would add to
    // them.
    EXPECT_EQ(view->layout()->spacing(), 0);
}

// A character that no font on the machine holds is drawn as the font's box: glyph 0.
bool drawable(const QString& text, const QFont& font) {
    // Shapes the text without painting it. The glyph runs come after font fallback, so a character
    // borrowed from another installed font counts as drawable.
    QTextLayout layout(text, font);
    layout.beginLayout();
    // A layout without a line has no glyph runs, and the loop below would then accept any text.
    layout.createLine();
    layout.endLayout();
    for (const auto& run : layout.glyphRuns())
        for (const auto glyph : run.glyphIndexes())
            if (glyph == 0) return false;
    // Text that yields no glyphs, such as an empty label, passes.
    return true;
}

// With the desktop's usual fonts (DejaVu): the line's arrow and the findings' flags are drawn.
TEST_F(SummaryReportViewTest, EveryGlyphOfTheLineAndOfTheFlagsIsDrawn) {
    view->setReport(report());
    for (auto* label : view->findChildren<QLabel*>())
        EXPECT_TRUE(drawable(label->text(), label->font())) << label->text().toStdString();
    for (const auto flag : {RecordFlag::Void, RecordFlag::Info, RecordFlag::Warn, RecordFlag::Fail}) {
        const auto glyph = QString::fromStdString(std::string(model::flag_glyph(flag)));
        EXPECT_TRUE(drawable(glyph, view->font())) << glyph.toStdString();
    }
}

struct LinkCase {
    const char* key;
    const char* title;
};

// Takes the window and the view from the fixture and adds the parameter that TEST_P needs, so each
// case starts with a fresh view.
class SummaryLinks : public SummaryReportViewTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SummaryLinks, APressOnALinkEmitsTheRecordOfItsKey) {
    view->setReport(report());
    QSignalSpy clicked(view, &SummaryReportView::link_clicked);
    QLabel* label = link(GetParam().key);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(titleOf(clicked.at(0)), GetParam().title);

    // The label is used again after the report is withdrawn, so the view has to keep its labels
    // and drop only what they would emit.
    view->setReport(std::nullopt);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// The key becomes the end of each test's name, so keys must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, SummaryLinks,
                         ::testing::Values(LinkCase{"total", "Whole dataset"},
                                           LinkCase{"by_input", "Per input file"},
                                           LinkCase{"by_taxon", "Per sample"},
                                           LinkCase{"by_gene", "Per marker"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(SummaryReportViewTest, ALinkIsUnderlinedWhileThePointerIsOverIt) {
    view->setReport(report());
    QLabel* label = link("by_taxon");
    // Sent by hand, so the test does not depend on where the real pointer is. sendEvent returns
    // after delivery, so the font can be checked at once.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(label->font().underline());
    // Only the link under the pointer changes. Its neighbour in the same line stays plain.
    EXPECT_FALSE(link("by_gene")->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(label->font().underline());
}

}  // namespace
}  // namespace loomset::gui
