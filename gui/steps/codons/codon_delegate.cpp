/*
 * Edits the code, frame and naming cells with a drop-down that carries plain ints as item data.
 * createEditor() fills it and queues the popup; setEditorData() selects the entry of the row's
 * choice; a pick commits through setModelData(), whose EditRole write reaches
 * CodonItem::setData(), and then closes the editor. Hiding the list without a pick closes it too,
 * with no commit. The ints must mean the same in fill(), current() and CodonItem::setData().
 */
#include "gui/steps/codons/codon_delegate.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPointer>

#include "gui/model/codon_choices.h"
#include "gui/steps/codons/codon_item.h"

namespace loomset::gui {

namespace {

// Positions in codonFields(); CodonItem::setData() tests the same numbers, so a moved column must
// change in all three places.
enum Column { CodeColumn = 2, FrameColumn = 3, NamingColumn = 4 };

// Each entry of the open list is as large as the editor.
class EntryDelegate : public QStyledItemDelegate {
public:
    explicit EntryDelegate(QComboBox* editor) : QStyledItemDelegate(editor), editor_(editor) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is fixed to the editor's; the width is a minimum. In an editor 92 wide,
        // an entry with a hint of 120 stays 120 wide, so a long name keeps its room.
        return {std::max(hint.width(), editor_->width()), editor_->height()};
    }

private:
    QComboBox* editor_;
};

void fill(QComboBox* box, int column) {
    if (column == CodeColumn) {
        for (const auto& [code, shown] : genetic_code_choices())
            box->addItem(QString::fromStdString(shown), code.id());
    } else if (column == FrameColumn) {
        for (const auto& [frame, shown] : model::reading_frame_choices())
            box->addItem(QString::fromStdString(shown), value(frame));
    } else {
        for (std::size_t i = 0; i < model::kCodonNamingChoices.size(); ++i)
            box->addItem(QString::fromLatin1(model::codon_naming_text(model::kCodonNamingChoices[i])),
                         int(i));
    }
}

// The value of the row's choice that the cell's list shows selected.
int current(const model::CodonChoice& choice, int column) {
    if (column == CodeColumn) return choice.code.id();
    if (column == FrameColumn) return value(choice.frame);
    for (std::size_t i = 0; i < model::kCodonNamingChoices.size(); ++i)
        if (model::kCodonNamingChoices[i] == choice.naming) return int(i);
    return 0;
}

}  // namespace

CodonComboBox::CodonComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("codonEditor"));
    setItemDelegate(new EntryDelegate(this));
    view()->setObjectName(QStringLiteral("codonEditorList"));
    // view() made the list's window; it is the list's parent.
    view()->parentWidget()->installEventFilter(this);
    view()->setStyleSheet(QStringLiteral(
        "QAbstractItemView { background: palette(light); border: 1px solid palette(mid); }"
        "QAbstractItemView::item { padding: 6px; background: palette(light); color: palette(text); }"
        "QAbstractItemView::item:selected { background: palette(highlight); color: palette(light); }"));
}

bool CodonComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == view()->parentWidget()) emit popupHidden();
    return QComboBox::eventFilter(watched, event);
}

QWidget* CodonDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    const int column = index.column();
    // Columns 0 and 1 (display_name, codon_action) get no editor, though the row's flags make its
    // cells editable.
    if (column < CodeColumn || column > NamingColumn) return nullptr;
    auto* box = new CodonComboBox(parent);
    fill(box, column);
    // The queued close below can run after the view has deleted the box, as after a pick; the
    // guarded pointer then reads null.
    QPointer<CodonComboBox> guard(box);
    // Shared by both lambdas, which outlive this call.
    auto chosen = std::make_shared<bool>(false);
    // createEditor() is const, but emitting commitData and closeEditor needs a non-const delegate.
    auto* self = const_cast<CodonDelegate*>(this);
    connect(box, &QComboBox::activated, this, [self, box, chosen](int) {
        *chosen = true;
        // Commit first: closing lets the view drop the editor, and the choice is read from it.
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    // The list closes before its choice is reported: close without a change only once it is
    // clear that nothing was chosen.
    connect(box, &CodonComboBox::popupHidden, this, [self, guard, chosen] {
        QMetaObject::invokeMethod(
            self,
            [self, guard, chosen] {
                if (guard && !*chosen)
                    emit self->closeEditor(guard.data(), QAbstractItemDelegate::RevertModelCache);
            },
            Qt::QueuedConnection);
    });
    // Opened once the view has placed and filled the editor.
    QMetaObject::invokeMethod(box, &QComboBox::showPopup, Qt::QueuedConnection);
    return box;
}

void CodonDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = qobject_cast<QComboBox*>(editor);
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!box || !view) return;
    auto* tree = qobject_cast<QTreeWidget*>(view);
    auto* item = tree ? dynamic_cast<CodonItem*>(tree->itemFromIndex(index)) : nullptr;
    if (!item) return;
    // findData() gives -1 for a value that is not in the list; the first entry is then selected
    // instead of none.
    box->setCurrentIndex(std::max(0, box->findData(current(item->choice(), index.column()))));
}

void CodonDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) model->setData(index, box->currentData(), Qt::EditRole);
}

void CodonDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    // Grows the cell by 7 left, 3 up, 5 right and 1 down: an 80 x 24 cell gives a 92 x 28 editor.
    // EntryDelegate derives the size of the list's entries from it.
    editor->setGeometry(option.rect.adjusted(-7, -3, 5, 1));
}

}  // namespace loomset::gui
