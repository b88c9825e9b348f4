/*
 * Draws a button through one style sheet whose colours are palette roles, with separate rules for
 * hover, focus, press and disabled. Both constructors end up setting that sheet, so a button made
 * with an action looks like one made without.
 */
#include "common/widgets/push_button.h"

namespace loomset::widgets {

namespace {

// Focused and not hovered: a Light-to-Highlight gradient stretched over ten button heights,
// so only a faint tint of the highlight shows.
const char* const kStyle = R"(
QPushButton {
    border: 1px solid palette(mid);
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(light), stop:1 palette(window));
    color: palette(text);
    padding: 5px 15px;
    min-width: 80px;
    outline: none;
}
QPushButton:hover {
    border-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(midlight), stop:1 palette(mid));
    background: palette(light);
}
QPushButton:focus {
    border: 1px solid palette(highlight);
}
QPushButton:focus:!hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:10, stop:0 palette(light), stop:1 palette(highlight));
}
QPushButton:pressed {
    border: 1px solid palette(highlight);
    background: palette(midlight);
}
QPushButton:disabled {
    border-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(midlight), stop:1 palette(dark));
    background: palette(midlight);
    color: palette(dark);
}
)";

}  // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setStyleSheet(QString::fromLatin1(kStyle));
}

// Delegates first, so the style is in place before the action is connected.
PushButton::PushButton(const QString& text, std::function<void()> action, QWidget* parent)
    : PushButton(text, parent) {
    // An empty function is left unconnected, because calling it on a click would throw
    // std::bad_function_call. The lambda also drops the checked flag that clicked carries.
    if (action) connect(this, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
}

}  // namespace loomset::widgets
