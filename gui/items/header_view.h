#pragma once
// The item list's header, painted by hand: a soft gradient, thin edge lines, the title away
// from the sort mark, and a small chevron for the sort order.

#include <QHeaderView>

namespace loomset::gui {

class HeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit HeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

}  // namespace loomset::gui
