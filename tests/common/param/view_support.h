#pragma once
// Helpers of the parameter view tests: a shown main window, typing into an entry as a user
// does, and finding an editor by its field's key.

#include <QLineEdit>
#include <QTest>

#include "common/param/field_widget.h"
#include "common/widgets/tool_dialog.h"

namespace loomset::testing {

// Selects the entry's text, replaces it by `text` key by key (the validator sees every key)
// and presses Return.
inline void typeInto(QLineEdit* entry, const QString& text) {
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}

template <class Editor = param::FieldWidget>
Editor* editorOf(const QWidget* view, const char* key) {
    return view->findChild<Editor*>(QString::fromLatin1(key));
}

// A main window that is shown and active, so focus moves as for a user.
inline bool showActive(widgets::ToolDialog& window) {
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace loomset::testing
