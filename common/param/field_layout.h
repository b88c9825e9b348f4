#pragma once
// A label on the left and an input widget in the rightmost 120 px of the row, so in a column
// of fields all inputs line up on the right.

#include <QLayout>

namespace loomset::param {

class FieldLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr int InputWidth = 120;
    static constexpr int Spacing = 6;

    FieldLayout(QWidget* label, QWidget* widget);
    ~FieldLayout() override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

private:
    QLayoutItem* label_ = nullptr;
    QLayoutItem* widget_ = nullptr;
};

}  // namespace loomset::param
