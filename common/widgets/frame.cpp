/*
 * Paints two simple decorations by hand: a faintly darkened panel with a thin outline, and a
 * vertical line centred in a fixed-width widget.
 */
#include "common/widgets/frame.h"

#include <QPainter>

namespace loomset::widgets {

namespace {
constexpr int kSeparatorMargin = 4;
}

Frame::Frame(QWidget* parent) : QFrame(parent) {
    setContentsMargins(1, 1, 1, 1);
}

void Frame::paintEvent(QPaintEvent*) {
    // Translucent black, so the panel is a shade darker than whatever window palette is in force.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 4));
    painter.setPen(QPen(QColor(0, 0, 0, 24), 1));
    // The half-pixel inset puts the pen on pixel centres: at width 100 the sides run at 0.5 and
    // 99.5, filling the outermost pixels.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

VLineSeparator::VLineSeparator(int width, QWidget* parent) : QFrame(parent), line_(width) {
    // A width of 2 makes the widget 2 + 2 * 4 = 10 pixels wide.
    setFixedWidth(width + 2 * kSeparatorMargin);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void VLineSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(
        rect().adjusted(kSeparatorMargin, kSeparatorMargin, -kSeparatorMargin, -kSeparatorMargin),
        palette().color(QPalette::Mid));
}

}  // namespace loomset::widgets
