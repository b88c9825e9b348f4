/*
 * Builds the common parts of list pages. infoLabel and pushButton return widgets without a parent;
 * once listPanel has laid them out, the frame is their parent and deletes them with itself.
 */
#include "gui/items/list_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/widgets/push_button.h"
#include "gui/items/info_label.h"

namespace loomset::gui {

widgets::Frame* listPanel(const QList<QWidget*>& controls, QWidget* search, QTreeWidget* list,
                          const QList<InfoLabel*>& summary, widgets::Frame* frame) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (auto* control : controls)
        row->addWidget(control);
    // The stretch takes the spare width, which pushes the search field to the right edge.
    row->addStretch(1);
    if (search) row->addWidget(search);

    auto* line = new QHBoxLayout;
    line->setSpacing(24);
    line->setContentsMargins(4, 0, 4, 0);
    for (auto* label : summary)
        line->addWidget(label);
    line->addStretch(1);

    if (!frame) frame = new widgets::Frame;
    // Installs the layout on the frame, so a frame passed in must not have a layout yet: Qt
    // refuses a second one.
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(16, 16, 16, 12);
    inside->setSpacing(12);
    inside->addLayout(row);
    inside->addWidget(list, 1);
    inside->addLayout(line);
    return frame;
}

QVBoxLayout* instructionPage(const QString& instructions) {
    // The page has no parent here; the caller reaches it through parentWidget() and must place or
    // delete it.
    auto* layout = new QVBoxLayout(new QWidget);
    layout->setSpacing(24);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(instructions);
    intro->setWordWrap(true);
    intro->setObjectName(QStringLiteral("instructions"));
    layout->addWidget(intro);
    return layout;
}

InfoLabel* infoLabel(const QString& text, const QString& toolTip, const QString& objectName) {
    auto* label = new InfoLabel(text);
    label->setToolTip(toolTip);
    label->setObjectName(objectName);
    return label;
}

widgets::PushButton* pushButton(const QString& text, const QString& objectName) {
    auto* button = new widgets::PushButton(text);
    button->setObjectName(objectName);
    return button;
}

}  // namespace loomset::gui
