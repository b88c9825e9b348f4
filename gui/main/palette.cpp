/*
 * Holds the colour scheme as two constant tables: names with their hex values, and palette roles
 * with the names they use. makePalette() walks the roles and resolves each name through
 * namedColor(), so a changed hex value reaches every role that uses the name, and also the icon
 * colours that the main window looks up by name.
 */
#include "gui/main/palette.h"

#include <array>
#include <utility>

namespace loomset::gui {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 12> colors{{
    {"white", "#ffffff"},
    {"light", "#eff1ee"},
    {"beige", "#e1e0de"},
    {"gray", "#abaaa8"},
    {"iron", "#8b8d8a"},
    {"black", "#454241"},
    {"red", "#ee4e5f"},
    {"red2", "#da1025"},
    {"pink", "#eb9597"},
    {"orange", "#eb6a4a"},
    {"brown", "#655c5d"},
    {"green", "#00ff00"},
}};

struct RoleColors {
    QPalette::ColorRole role;
    const char* normal;    // Active and Inactive
    const char* disabled;  // Disabled
};

// WindowText, for example, becomes #454241 when Active or Inactive and #8b8d8a when Disabled.
// Names are not checked at compile time: one absent from `colors` puts an invalid colour into the
// palette. Keep the array size equal to the number of rows, since surplus entries would be zeroed,
// with null names.
constexpr std::array<RoleColors, 20> roles{{
    {QPalette::Window, "light", "light"},
    {QPalette::WindowText, "black", "iron"},
    {QPalette::Base, "white", "white"},
    {QPalette::AlternateBase, "light", "light"},
    {QPalette::PlaceholderText, "gray", "beige"},
    {QPalette::Text, "black", "iron"},
    {QPalette::Button, "light", "light"},
    {QPalette::ButtonText, "black", "gray"},
    {QPalette::Light, "white", "white"},
    {QPalette::Midlight, "beige", "beige"},
    {QPalette::Mid, "gray", "gray"},
    {QPalette::Dark, "iron", "iron"},
    {QPalette::Shadow, "brown", "brown"},
    {QPalette::Highlight, "red", "pink"},
    {QPalette::HighlightedText, "white", "white"},
    {QPalette::ToolTipBase, "beige", "green"},
    {QPalette::ToolTipText, "brown", "green"},
    {QPalette::BrightText, "green", "green"},
    {QPalette::Link, "red2", "green"},
    {QPalette::LinkVisited, "pink", "green"},
}};

}  // namespace

// The match is exact and case-sensitive: "red" is found, "Red" is not.
QColor namedColor(const QString& name) {
    for (const auto& [key, value] : colors)
        if (name == QLatin1String(key)) return QColor(QLatin1String(value));
    return {};
}

QPalette makePalette() {
    QPalette palette;
    for (const auto& r : roles) {
        const QColor normal = namedColor(QLatin1String(r.normal));
        palette.setColor(QPalette::Active, r.role, normal);
        palette.setColor(QPalette::Inactive, r.role, normal);
        palette.setColor(QPalette::Disabled, r.role, namedColor(QLatin1String(r.disabled)));
    }
    return palette;
}

}  // namespace loomset::gui
