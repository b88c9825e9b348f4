#include "common/widgets/search_widget.h"

#include <QAction>
#include <QTimer>

namespace loomset::widgets {

SearchWidget::SearchWidget(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("Search"));
    setMinimumWidth(160);
    setStyleSheet(
        QStringLiteral("QLineEdit { padding: 4px; border: 1px solid palette(mid); border-radius: 0px; }"
                       "QLineEdit:focus { border: 1px solid palette(highlight); }"));
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (action_) action_->trigger();
    });
}

void SearchWidget::setAction(QAction* action) {
    action_ = action;
    addAction(action, QLineEdit::TrailingPosition);
}

void SearchWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click that gave the focus would place the cursor and undo the selection; select after it.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

}  // namespace loomset::widgets
