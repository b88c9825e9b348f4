#pragma once
// The progress line of the wait page: a label (what the work is doing) above a bar without
// text. A maximum of 0 shows the busy indicator; a disabled bar fills grey.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace loomset::gui {

class ProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QProgressBar* bar() const { return bar_; }

private:
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace loomset::gui
