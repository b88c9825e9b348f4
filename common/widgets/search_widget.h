#pragma once
// A search field: selects its text when it gains focus, and shows an attached action as a
// trailing icon that Return triggers.

#include <QLineEdit>

class QAction;

namespace loomset::widgets {

class SearchWidget : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchWidget(QWidget* parent = nullptr);

    void setAction(QAction* action);
    QAction* action() const { return action_; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QAction* action_ = nullptr;
};

}  // namespace loomset::widgets
