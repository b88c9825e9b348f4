#pragma once
// The panel that the list pages share: a row of buttons with the search field at its right, the
// list taking all extra height, and a summary line of InfoLabels, inside a Frame.

#include <QList>
#include <QString>

#include "common/widgets/frame.h"

class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace loomset::widgets {
class PushButton;
}

namespace loomset::gui {

class InfoLabel;

// Lays the panel out in `frame` (a new Frame when none is given) and returns it.
widgets::Frame* listPanel(const QList<QWidget*>& controls, QWidget* search, QTreeWidget* list,
                          const QList<InfoLabel*>& summary, widgets::Frame* frame = nullptr);

// A list page: a new widget with a word-wrapped instruction label at the top, spacing 24 and no
// margins. Returns the page's layout; the page is its parent widget.
QVBoxLayout* instructionPage(const QString& instructions);

// A summary label with its tooltip and object name (tests find widgets by name).
InfoLabel* infoLabel(const QString& text, const QString& toolTip, const QString& objectName);
widgets::PushButton* pushButton(const QString& text, const QString& objectName);

}  // namespace loomset::gui
