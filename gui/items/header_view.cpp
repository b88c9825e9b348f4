/*
 * Draws header sections by hand and sizes them to match. Colours come from the palette, the title
 * and its alignment from the model's header data, and the sort mark from the header's own
 * indicator state. The text margins in paintSection and the extra width in sectionSizeFromContents
 * belong together: change one and the other must follow.
 */
#include "gui/items/header_view.h"

#include <QPainter>
#include <QPainterPath>

namespace loomset::gui {

HeaderView::HeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void HeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    const QPalette& pal = palette();
    // The gradient is longer than the section: with top 0 and height 20 it runs from -31 to 29, so
    // the visible part covers about 52% to 85% of the blend.
    double centre = rect.center().y();
    QLinearGradient gradient(0, centre - 2.0 * rect.height(), 0, centre + rect.height());
    gradient.setColorAt(0, pal.color(QPalette::Light));
    gradient.setColorAt(1, pal.color(QPalette::Window));
    painter->fillRect(rect, gradient);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), pal.color(QPalette::Midlight));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), pal.color(QPalette::Mid));

    QString title =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    // Without a model or an alignment this is 0, which puts the title at the left; the next line
    // then centres it vertically.
    auto alignment = Qt::Alignment(
        model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt() : 0);
    if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
    bool right = alignment & Qt::AlignRight;
    // The sort mark sits on the side away from the text.
    QRect textRect = right ? rect.adjusted(20, 0, -8, 0) : rect.adjusted(8, 0, -20, 0);
    painter->setPen(pal.color(QPalette::Text));
    painter->setFont(font());
    painter->drawText(textRect, static_cast<int>(alignment), title);

    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // Qt calls ascending order "SortDown"; the chevron points up for it.
        bool sortDown = sortIndicatorOrder() == Qt::AscendingOrder;
        double x = right ? rect.left() + 10 : rect.right() - 10;
        double y = centre;
        // y grows downwards: ascending gives -1, so the tip lies at y - 3, above the ends at y +
        // 1.
        double flip = sortDown ? -1 : 1;
        QPainterPath chevron;
        chevron.moveTo(x - 4, y - 1 * flip);
        chevron.lineTo(x, y + 3 * flip);
        chevron.lineTo(x + 4, y - 1 * flip);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(pal.color(QPalette::Dark), 1.4));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(chevron);
    }
    painter->restore();
}

QSize HeaderView::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    QString title =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    // The text margins take 28 pixels (8 and 20), which leaves 2 to spare.
    size.setWidth(fontMetrics().horizontalAdvance(title) + 30);
    return size;
}

}  // namespace loomset::gui
