/*
 * Repaints on a timer but takes the arc's position from the clock, so late or dropped timer ticks
 * never slow the turn. While the timer is inactive the stored angle is shown instead.
 */
#include "common/widgets/spinning_circle.h"

#include <QDateTime>
#include <QPainter>

namespace loomset::widgets {

namespace {
constexpr int kRadius = 8;
constexpr int kPen = 2;
// 2 * (8 + 2) = 20 pixels, which leaves room for the pen around the circle.
constexpr int kSide = 2 * (kRadius + kPen);
constexpr qint64 kTurnMs = 2000;
}  // namespace

SpinningCircle::SpinningCircle(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide, kSide);
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    frozen_ = angle();
}

double SpinningCircle::angle() const {
    if (!timer_.isActive()) return frozen_;
    qint64 now = QDateTime::currentMSecsSinceEpoch() % kTurnMs;
    // 500 ms into a turn gives 360 * 500 / 2000 = 90 degrees.
    return 360.0 * static_cast<double>(now) / kTurnMs;
}

void SpinningCircle::start() {
    timer_.start();
}

void SpinningCircle::stop() {
    // Must come before the timer stops, since angle() then returns the old stored value.
    frozen_ = angle();
    timer_.stop();
    update();
}

void SpinningCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF circle(QPointF(width() / 2.0 - kRadius, height() / 2.0 - kRadius),
                  QSizeF(2 * kRadius, 2 * kRadius));
    painter.setPen(QPen(palette().color(QPalette::Mid), kPen));
    painter.drawEllipse(circle);
    painter.setPen(QPen(palette().color(QPalette::Shadow), kPen));
    // Qt counts angles anticlockwise in 1/16 degree; a negative start turns the arc clockwise.
    painter.drawArc(circle, static_cast<int>(-angle() * 16), 120 * 16);
}

}  // namespace loomset::widgets
