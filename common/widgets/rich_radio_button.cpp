/*
 * Lets the base class draw the indicator and the bold text, then paints the description beside
 * them in a plain font. Layout, painting and hit test all measure from the base class's size hint,
 * so they agree on where the description lies.
 */
#include "common/widgets/rich_radio_button.h"

#include <QPainter>

namespace loomset::widgets {

namespace {

// Between the button's text and its description.
const QString kSeparator = QStringLiteral(" ");

}  // namespace

RichRadioButton::RichRadioButton(const QString& text, const QString& description, QWidget* parent)
    : QRadioButton(text, parent), description_(description) {
    QFont bold = font();
    bold.setBold(true);
    bold.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    setFont(bold);
}

QFont RichRadioButton::descriptionFont() const {
    // The font the button would have without its own emphasis.
    QFont plain = font();
    // Undoes the constructor's settings one by one; an emphasis added there must be reset here
    // too.
    plain.setBold(false);
    plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return plain;
}

int RichRadioButton::descriptionLeft() const {
    // The base version is named on purpose: the overridden hint already includes the description
    // and would push it past its own end.
    return QRadioButton::sizeHint().width();
}

QSize RichRadioButton::sizeHint() const {
    QSize size = QRadioButton::sizeHint();
    size.rwidth() += QFontMetrics(descriptionFont()).horizontalAdvance(kSeparator + description_);
    return size;
}

void RichRadioButton::paintEvent(QPaintEvent* event) {
    QRadioButton::paintEvent(event);
    QPainter painter(this);
    painter.setFont(descriptionFont());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    QRect area = rect();
    area.setLeft(descriptionLeft());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, kSeparator + description_);
}

bool RichRadioButton::hitButton(const QPoint& pos) const {
    // Limited by the hint, not the widget's width, so empty space beyond the description is left
    // to the base test.
    return QRadioButton::hitButton(pos) ||
           (pos.x() >= 0 && pos.x() < sizeHint().width() && pos.y() >= 0 && pos.y() < height());
}

}  // namespace loomset::widgets
