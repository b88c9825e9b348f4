#pragma once
// A label showing one pixmap scaled to the label's height, its width following the aspect ratio.

#include <QLabel>
#include <QPixmap>

namespace loomset::widgets {

class ScalingImage : public QLabel {
    Q_OBJECT
public:
    explicit ScalingImage(const QPixmap& logo = {}, QWidget* parent = nullptr);

    const QPixmap& logo() const { return logo_; }
    void setLogo(const QPixmap& logo);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();
    QPixmap logo_;
};

}  // namespace loomset::widgets
