#include "common/widgets/scaling_image.h"

#include <QResizeEvent>
#include <cmath>

namespace loomset::widgets {

ScalingImage::ScalingImage(const QPixmap& logo, QWidget* parent) : QLabel(parent) {
    setLogo(logo);
}

void ScalingImage::setLogo(const QPixmap& logo) {
    logo_ = logo;
    rescale();
    updateGeometry();
}

QSize ScalingImage::minimumSizeHint() const {
    return {1, 1};
}

QSize ScalingImage::sizeHint() const {
    // Before polishing the height is not yet the one the layout will give.
    if (!testAttribute(Qt::WA_WState_Polished) || logo_.isNull() || logo_.height() == 0) return {1, 1};
    double ratio = double(logo_.width()) / logo_.height();
    return {static_cast<int>(std::lround(height() * ratio)), height()};
}

void ScalingImage::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->size().height() != event->oldSize().height()) {
        rescale();
        updateGeometry();
    }
}

void ScalingImage::rescale() {
    if (logo_.isNull() || height() <= 0) {
        setPixmap({});
        return;
    }
    // Scaled in device pixels, so the image stays sharp on high-density screens.
    double dpr = devicePixelRatioF();
    QPixmap scaled =
        logo_.scaledToHeight(static_cast<int>(std::lround(height() * dpr)), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    setPixmap(scaled);
}

}  // namespace loomset::widgets
