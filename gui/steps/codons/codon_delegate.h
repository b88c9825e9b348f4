#pragma once
// The cell editors of the Codons page: the genetic code, reading frame and naming cells of a
// subset row open a drop-down whose list opens at once on the cell's current value; choosing
// an entry writes it to the row and closes the editor, Escape closes it without change. The
// editor draws nothing itself, only its open list.

#include <QComboBox>
#include <QStyledItemDelegate>

namespace loomset::gui {

// The drop-down itself: invisible but for its list, and telling when the list closes (by a
// choice, Escape or a click elsewhere: every way ends in hiding the list's window).
class CodonComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CodonComboBox(QWidget* parent = nullptr);

signals:
    void popupHidden();

protected:
    void paintEvent(QPaintEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CodonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

}  // namespace loomset::gui
