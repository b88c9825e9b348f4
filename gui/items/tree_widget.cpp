/*
 * A sortable tree list with the hand-painted header, a walk over its rows, column sizing and a
 * count per tag. get_next_item defines the order of the walk, iterate collects it, and
 * resizeColumnsToContents measures the rows that iterate returns. ModelItem reports changes of a
 * row's tag through tag_update, so the counts need no new walk.
 */
#include "gui/items/tree_widget.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

#include "gui/items/header_view.h"
#include "library/util/error.h"

namespace loomset::gui {

namespace {

const char* const kStyle = R"(
QTreeView { border: 1px solid palette(mid); }
QHeaderView::section { padding: 2px; }
QTreeView::item { padding: 2px 6px; border: none; }
QTreeView::item:selected { background: palette(highlight); color: palette(light); }
)";

}  // namespace

TreeWidget::TreeWidget(QWidget* parent) : QTreeWidget(parent) {
    // Comes first, because the header() settings below apply to whichever header is installed.
    setHeader(new HeaderView(Qt::Horizontal, this));
    setUniformRowHeights(true);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setCascadingSectionResizes(false);
    header()->setMinimumSectionSize(20);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSortingEnabled(true);
    setStyleSheet(QString::fromLatin1(kStyle));
}

void TreeWidget::setColumnCount(int columns, int leftAlign) {
    QTreeWidget::setColumnCount(columns);
    auto* item = headerItem();
    for (int column = 0; column < columns; ++column) {
        // HeaderView reads this alignment to put the sort mark opposite the title. With leftAlign
        // 2, columns 0 and 1 are left-aligned and the others right-aligned.
        item->setTextAlignment(column,
                               (column < leftAlign ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        header()->setSectionResizeMode(column, column == 0 ? QHeaderView::Stretch : QHeaderView::Fixed);
    }
    sortByColumn(0, Qt::AscendingOrder);
}

QTreeWidgetItem* TreeWidget::get_next_item(QTreeWidgetItem* item) const {
    if (!item) throw ValueError("Invalid item type.");
    if (item->treeWidget() != this) throw ValueError("Item does not belong to tree.");
    if (item->childCount() > 0) return item->child(0);
    // Climbs until some level has a next sibling. With A holding A1 and A2, followed by B, A2 has
    // none, so the step goes up to A and on to B.
    for (auto* node = item; node; node = node->parent()) {
        auto* parent = node->parent();
        int index = parent ? parent->indexOfChild(node) : indexOfTopLevelItem(node);
        int count = parent ? parent->childCount() : topLevelItemCount();
        if (index + 1 < count) return parent ? parent->child(index + 1) : topLevelItem(index + 1);
    }
    // After the last row the walk starts over at the top, which iterate relies on to come back to
    // its start.
    return topLevelItem(0);
}

std::vector<QTreeWidgetItem*> TreeWidget::iterate(QTreeWidgetItem* start, QTreeWidgetItem* end) const {
    if (topLevelItemCount() == 0) throw ValueError("Cannot iterate over an empty tree.");
    if (!start) start = topLevelItem(0);
    std::vector<QTreeWidgetItem*> items;
    auto* item = start;
    while (true) {
        items.push_back(item);
        // `end` is included, and may stand before `start`, as the walk wraps round. It must be a
        // row of this tree, since reaching it is what stops the loop.
        if (item == end) break;
        item = get_next_item(item);
        // Without an end, once around the tree.
        if (!end && item == start) break;
    }
    return items;
}

void TreeWidget::setHeaders(const QStringList& labels, const QStringList& toolTips) {
    setHeaderLabels(labels);
    for (int column = 0; column < toolTips.size(); ++column)
        headerItem()->setToolTip(column, toolTips[column]);
}

void TreeWidget::resizeColumnToContents(int column) {
    if (column < 0 || column >= columnCount()) return;
    int width = sizeHintForColumn(column);
    if (!header()->isHidden()) width = std::max(width, header()->sectionSizeHint(column));
    setColumnWidth(column, width);
}

void TreeWidget::resizeColumnsToContents() {
    if (topLevelItemCount() == 0) {
        // iterate() throws on an empty tree, so this case is handled apart. Column 0 is left out,
        // as it stretches.
        for (int column = 1; column < columnCount(); ++column)
            resizeColumnToContents(column);
        return;
    }
    const auto items = iterate();
    const QFontMetrics metrics(font());
    for (int column = 1; column < columnCount(); ++column) {
        // Only the longest texts can be the widest: measure those (digits are all as wide).
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(items.size()));
        qsizetype longest = 0;
        for (auto* item : items) {
            texts.append(item->text(column));
            longest = std::max(longest, texts.back().size());
        }
        int widest = 0;
        QSet<QString> measured;
        // With a longest text of 9 characters, those of 7 to 9 are measured, each distinct text
        // once.
        for (const auto& text : texts)
            if (text.size() + 2 >= longest && !measured.contains(text)) {
                measured.insert(text);
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
        // The cell's padding and margins, as the view measures one row.
        const int padding = sizeHintForIndex(model()->index(0, column)).width() -
                            metrics.horizontalAdvance(topLevelItem(0)->text(column));
        // A widest text of 80 pixels and a padding of 16 give 96; a header needing 110 raises that
        // to 110.
        int width = widest + std::max(padding, 0);
        if (!header()->isHidden()) width = std::max(width, header()->sectionSizeHint(column));
        setColumnWidth(column, width);
    }
}

void TreeWidget::tag_update(const QString& tag, bool up) {
    tags_[tag] += up ? 1 : -1;
}

void TreeWidget::tag_reset(const std::optional<QString>& tag) {
    if (tag) {
        // Only the tree's count is reset; the rows keep their own flags.
        tags_.insert(*tag, 0);
    } else {
        tags_.clear();
    }
}

void TreeWidget::clear() {
    QTreeWidget::clear();
    tag_reset();
}

void TreeWidget::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    // Runs at each showing, so a list shown again returns to its first row.
    if (auto* first = topLevelItem(0)) {
        setCurrentItem(first);
        scrollToItem(first);
    }
}

}  // namespace loomset::gui
