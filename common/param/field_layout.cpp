/*
 * Lays out a label and an input, the input in a fixed column at the right and the label in the
 * space left over. The layout owns both items until takeAt hands one out; its place is then null,
 * which the other methods allow for.
 */
#include "common/param/field_layout.h"

#include <QWidget>
#include <algorithm>

namespace loomset::param {

FieldLayout::FieldLayout(QWidget* label, QWidget* widget) {
    setContentsMargins(0, 0, 0, 0);
    // The items are made by hand below, so the widgets must be given to the layout's parent
    // explicitly.
    addChildWidget(label);
    addChildWidget(widget);
    label_ = new QWidgetItem(label);
    widget_ = new QWidgetItem(widget);
}

FieldLayout::~FieldLayout() {
    delete label_;
    delete widget_;
}

QSize FieldLayout::sizeHint() const {
    const QSize label = label_ ? label_->sizeHint() : QSize();
    const QSize widget = widget_ ? widget_->sizeHint() : QSize();
    // A label 50 px wide gives 50 + 6 + 120 + 10 = 186.
    return {label.width() + Spacing + InputWidth + 10, std::max(label.height(), widget.height())};
}

QSize FieldLayout::minimumSize() const {
    return widget_ ? widget_->sizeHint() : QSize();
}

void FieldLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Too narrow for the input column: keep the last layout rather than overlap.
    if (area.width() < InputWidth || !label_ || !widget_) return;
    // right() is the last pixel inside, hence the + 1: for an area from 0 with width 300 the input
    // starts at 180 and the label gets 174.
    const int inputLeft = area.right() - InputWidth + 1;
    widget_->setGeometry(QRect(inputLeft, area.top(), InputWidth, area.height()));
    label_->setGeometry(
        QRect(area.left(), area.top(), std::max(0, inputLeft - Spacing - area.left()), area.height()));
}

void FieldLayout::addItem(QLayoutItem* item) {
    // Both places are filled at construction; anything else has no place here.
    delete item;
}

QLayoutItem* FieldLayout::itemAt(int index) const {
    // Once the label is taken, the input moves up to index 0, so the indexes have no hole.
    if (index == 0) return label_ ? label_ : widget_;
    if (index == 1 && label_) return widget_;
    return nullptr;
}

QLayoutItem* FieldLayout::takeAt(int index) {
    QLayoutItem* item = itemAt(index);
    if (item == label_)
        label_ = nullptr;
    else if (item == widget_)
        widget_ = nullptr;
    return item;
}

int FieldLayout::count() const {
    return (label_ ? 1 : 0) + (widget_ ? 1 : 0);
}

}  // namespace loomset::param
