#pragma once
// A small busy indicator: a circle with an arc that turns once every two seconds by the wall
// clock, so it shows the same angle wherever it is drawn.

#include <QTimer>
#include <QWidget>

namespace loomset::widgets {

class SpinningCircle : public QWidget {
    Q_OBJECT
public:
    explicit SpinningCircle(QWidget* parent = nullptr);

    // Repaints every 10 ms.
    void start();
    // Freezes the arc where it is.
    void stop();
    bool isSpinning() const { return timer_.isActive(); }
    // Clockwise angle of the arc's start, in degrees, at this moment (or where it froze).
    double angle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    double frozen_ = 0;
};

}  // namespace loomset::widgets
