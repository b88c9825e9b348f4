#pragma once
// The footer of the wizard: five navigation buttons whose visibility, state and focus follow
// one mode per page.

#include <QFrame>
#include <QString>
#include <array>
#include <functional>
#include <map>

#include "common/widgets/push_button.h"

namespace loomset::widgets {

// A button that remembers the text it was created with, so a page may relabel it for a while.
class NavigationButton : public PushButton {
    Q_OBJECT
public:
    explicit NavigationButton(const QString& text, QWidget* parent = nullptr);
    using PushButton::setText;
    // Restores the creation text.
    void setText();
    const QString& originalText() const { return original_; }

private:
    QString original_;
};

enum class ButtonMode { Hidden, Disabled, Enabled };

class NavigationFooter : public QFrame {
    Q_OBJECT
public:
    enum class Mode { First, Middle, Final, Wait, Error, Frozen };

    explicit NavigationFooter(QWidget* parent = nullptr);

    // The button named "back", "next", "exit", "cancel" or "new"; null for any other name.
    NavigationButton* button(const QString& name) const;

    // Connects each named button's click to its action.
    void setButtonActions(const std::map<QString, std::function<void()>>& actions);
    // Applies `mode` and gives every button back its creation text; `backwards` puts the focus
    // on Back in the Middle mode.
    void setMode(Mode mode, bool backwards = false);
    Mode mode() const { return mode_; }
    void setButtonMode(const QString& name, ButtonMode mode);
    static void setButtonMode(NavigationButton* button, ButtonMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Creation order.
    static constexpr std::array<const char*, 5> kNames{"back", "next", "exit", "cancel", "new"};
    std::array<NavigationButton*, 5> buttons_{};
    Mode mode_ = Mode::Frozen;
};

}  // namespace loomset::widgets
