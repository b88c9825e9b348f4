/*
 * Shows a row of five navigation buttons whose visibility, enabled state and focus follow from a
 * mode. setMode() looks up the mode's row and applies it button by button, then sets the focus and
 * restores the captions. Captions, names and mode rows are matched by position, so a change of
 * order in one must be made in all of them.
 */
#include "common/widgets/navigation_footer.h"

#include <QHBoxLayout>
#include <QPainter>

namespace loomset::widgets {

NavigationButton::NavigationButton(const QString& text, QWidget* parent)
    : PushButton(text, parent), original_(text) {}

// Puts back the caption given at construction, undoing any caption set since.
void NavigationButton::setText() {
    QAbstractButton::setText(original_);
}

namespace {

using BM = ButtonMode;

// One row per mode: back, next, exit, cancel, new (the creation order), then the button that
// takes the keyboard focus (-1: unchanged).
struct ModeRow {
    std::array<ButtonMode, 5> buttons;
    int focus;
};

// The focus number is an index into the same row: Middle gives 1 (next) when moving forwards and 0
// (back) when moving backwards, so the keyboard stays on the button for the current direction.
ModeRow rowOf(NavigationFooter::Mode mode, bool backwards) {
    using Mode = NavigationFooter::Mode;
    switch (mode) {
        case Mode::First:
            return {{BM::Disabled, BM::Enabled, BM::Hidden, BM::Disabled, BM::Hidden}, 1};
        case Mode::Middle:
            return {{BM::Enabled, BM::Enabled, BM::Hidden, BM::Disabled, BM::Hidden}, backwards ? 0 : 1};
        case Mode::Final:
            return {{BM::Enabled, BM::Hidden, BM::Enabled, BM::Hidden, BM::Enabled}, 2};
        case Mode::Wait:
            return {{BM::Disabled, BM::Disabled, BM::Hidden, BM::Enabled, BM::Hidden}, 3};
        case Mode::Error:
            return {{BM::Enabled, BM::Disabled, BM::Hidden, BM::Disabled, BM::Hidden}, 0};
        case Mode::Frozen:
            break;
    }
    // Frozen leaves the switch and lands here: nothing can be clicked, and -1 skips the focus
    // change.
    return {{BM::Disabled, BM::Disabled, BM::Hidden, BM::Disabled, BM::Hidden}, -1};
}

}  // namespace

NavigationFooter::NavigationFooter(QWidget* parent) : QFrame(parent) {
    static constexpr std::array<const char*, 5> kTexts{"< &Back", "&Next >", "E&xit", "&Cancel", "&New"};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new NavigationButton(QString::fromLatin1(kTexts[i]), this);
        buttons_[i]->setObjectName(QString::fromLatin1(kNames[i]));
    }
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 16, 16, 16);
    // The order on screen differs from the creation order, which the array indexes and the default
    // tab order follow.
    layout->addWidget(button("cancel"));
    layout->addWidget(button("new"));
    layout->addStretch(1);
    layout->addWidget(button("back"));
    layout->addWidget(button("next"));
    layout->addWidget(button("exit"));
}

NavigationButton* NavigationFooter::button(const QString& name) const {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i])) return buttons_[i];
    }
    return nullptr;
}

void NavigationFooter::setButtonActions(const std::map<QString, std::function<void()>>& actions) {
    for (const auto& [name, action] : actions) {
        auto* b = button(name);
        // Unknown names and empty functions are skipped, since calling an empty std::function
        // would throw.
        if (!b || !action) continue;
        // Connections add up: a second action for the same button runs along with the first and
        // does not replace it.
        connect(b, &QPushButton::clicked, this, [action] { action(); });
    }
}

void NavigationFooter::setButtonMode(NavigationButton* button, ButtonMode mode) {
    button->setVisible(mode != ButtonMode::Hidden);
    // Hidden also disables the button, so its shortcut cannot trigger it.
    button->setEnabled(mode == ButtonMode::Enabled);
}

void NavigationFooter::setButtonMode(const QString& name, ButtonMode mode) {
    if (auto* b = button(name)) setButtonMode(b, mode);
}

void NavigationFooter::setMode(Mode mode, bool backwards) {
    mode_ = mode;
    auto row = rowOf(mode, backwards);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        setButtonMode(buttons_[i], row.buttons[i]);
    // Focus comes after the modes are applied, because a button that is still disabled would not
    // accept it.
    if (row.focus >= 0) buttons_[static_cast<std::size_t>(row.focus)]->setFocus(Qt::OtherFocusReason);
    for (auto* b : buttons_)
        b->setText();
}

void NavigationFooter::paintEvent(QPaintEvent* event) {
    // The base class paints first so that the rule along the top edge stays on top.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Mid));
}

}  // namespace loomset::widgets
