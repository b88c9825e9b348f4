#pragma once
// A light panel, a shade darker than the window, that holds a page's lists and controls; and a
// thin vertical separator line.

#include <QFrame>

namespace loomset::widgets {

class Frame : public QFrame {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class VLineSeparator : public QFrame {
    Q_OBJECT
public:
    explicit VLineSeparator(int width = 2, QWidget* parent = nullptr);
    int lineWidth() const { return line_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int line_;
};

}  // namespace loomset::widgets
