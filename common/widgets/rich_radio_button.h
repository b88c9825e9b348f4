#pragma once
// A radio button whose own text is bold and slightly spaced, followed on the same line by a
// description in the normal weight. The description belongs to the button: it widens the
// size hint, and a press on it checks the button.

#include <QRadioButton>

namespace loomset::widgets {

class RichRadioButton : public QRadioButton {
    Q_OBJECT
public:
    RichRadioButton(const QString& text, const QString& description, QWidget* parent = nullptr);

    const QString& description() const { return description_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Where the description starts: right after the plain button's own content.
    int descriptionLeft() const;
    QFont descriptionFont() const;

    QString description_;
};

}  // namespace loomset::widgets
