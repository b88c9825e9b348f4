/*
 * Matches the text of column 0 against the field's text and moves the tree's current row to the
 * next hit. A single action carries the icon and the shortcut and triggers findNext(), which reads
 * the field anew each time, so the tree's current row is the only search position there is.
 */
#include "gui/items/view_search_widget.h"

#include <QAction>
#include <QRegularExpression>

#include "common/widgets/resources.h"
#include "gui/items/tree_widget.h"

namespace loomset::gui {

ViewSearchWidget::ViewSearchWidget(TreeWidget* view, const widgets::ColorMap& iconColors, QWidget* parent)
    : SearchWidget(parent), view_(view) {
    setObjectName(QStringLiteral("search"));
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("findNext"));
    const QString text = QStringLiteral("Find next: F3");
    action->setText(text);
    action->setToolTip(text);
    action->setStatusTip(text);
    action->setShortcut(QKeySequence::FindNext);
    action->setIcon(QIcon(widgets::VectorPixmap(
        widgets::resources::get(QStringLiteral("icons/svg/search.svg")), QSize(16, 16), iconColors)));
    connect(action, &QAction::triggered, this, &ViewSearchWidget::findNext);
    setAction(action);
}

void ViewSearchWidget::findNext() {
    if (text().isEmpty() || view_->topLevelItemCount() == 0) return;
    QRegularExpression pattern(text(), QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid()) return;
    auto* current = view_->currentItem();
    // With rows A, B and C and B current, this gives C, A, B: the current row is chosen again only
    // when no other row matches.
    auto items = current ? view_->iterate(view_->get_next_item(current), current) : view_->iterate();
    for (auto* item : items) {
        if (pattern.match(item->text(0)).hasMatch()) {
            view_->setCurrentItem(item);
            view_->scrollToItem(item);
            return;
        }
    }
}

}  // namespace loomset::gui
