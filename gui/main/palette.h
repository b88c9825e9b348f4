#pragma once
// The program's colour scheme: the named colours and the application palette built from them.
// Widgets draw with palette roles only, so this table sets every colour of the window.

#include <QColor>
#include <QPalette>
#include <QString>

namespace loomset::gui {

// The colour of a name of the table ("white", "light", "beige", "gray", "iron", "black",
// "red", "red2", "pink", "orange", "brown", "green"); invalid for any other name.
QColor namedColor(const QString& name);

// Active and Inactive alike, with greyer texts when Disabled.
QPalette makePalette();

}  // namespace loomset::gui
