#pragma once
// The program's standard button, drawn from palette roles only.

#include <QPushButton>
#include <functional>

namespace loomset::widgets {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);
    // `action` runs on every click.
    PushButton(const QString& text, std::function<void()> action, QWidget* parent = nullptr);
};

}  // namespace loomset::widgets
