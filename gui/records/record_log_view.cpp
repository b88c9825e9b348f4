/*
 * Shows a log as rows whose titles act as links. setLog puts a new model holding the sorted
 * records under the view, the delegate measures and paints each row, and the view tracks which
 * title the pointer is on. That hovered row is the shared state: mouse events set it through
 * setHovered, the delegate reads it to underline, and a left release emits the record it names.
 * Painting, size hints and hit testing share the same offsets and rowSize, so they must change
 * together.
 */
#include "gui/records/record_log_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace loomset::gui {

namespace {

QString titleOf(const model::Record& record) {
    return QString::fromStdString(record.title);
}

// Null for an invalid index or a foreign model, so callers must check. The pointer leads into the
// model's own list and dies with that model, at the next setLog.
const model::Record* recordAt(const QModelIndex& index) {
    const auto* records = qobject_cast<const RecordListModel*>(index.model());
    if (!records || !index.isValid()) return nullptr;
    return &records->record(index.row());
}

}  // namespace

// List model

RecordListModel::RecordListModel(const model::RecordLog& log, QObject* parent)
    : QAbstractListModel(parent), records_(log.sorted()) {}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    // The row is checked here because record() uses at(), which throws when out of range.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& shown = record(index.row());
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(model::flag_name(shown.type).data(),
                                 static_cast<qsizetype>(model::flag_name(shown.type).size())) +
               QStringLiteral(" \"") + titleOf(shown) + QLatin1Char('"');
    if (role == Qt::UserRole) return QVariant::fromValue(shown);
    return {};
}

// Delegate

RecordItemDelegate::RecordItemDelegate(RecordLogView* view) : QStyledItemDelegate(view), view_(view) {}

QSize RecordItemDelegate::rowSize(const QFont& font, const QString& title) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(title) + kTitleLeft + 4, metrics.height() + 12};
}

QSize RecordItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* record = recordAt(index);
    return record ? rowSize(option.font, titleOf(*record)) : QSize();
}

// Draws everything itself without calling the base class, so no selection or focus marking
// appears.
void RecordItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* record = recordAt(index);
    if (!record) return;
    const auto glyph = model::flag_glyph(record->type);
    const QRect row = option.rect;
    // The list has no background of its own: text in the colour of text on the window.
    painter->save();
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->setFont(option.font);
    // The glyph has 24 - 8 = 16 pixels to itself; a wider one runs on towards the title instead of
    // being cut.
    painter->drawText(QRect(row.left() + kGlyphLeft, row.top(), kTitleLeft - kGlyphLeft, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size())));
    // The underline goes on a copy of the font, and only after the glyph is drawn, so the glyph
    // never gets it.
    QFont font = option.font;
    font.setUnderline(index.row() == view_->hoveredRow());
    painter->setFont(font);
    painter->drawText(QRect(row.left() + kTitleLeft, row.top(), row.width() - kTitleLeft, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, titleOf(*record));
    painter->restore();
}

// View

RecordLogView::RecordLogView(QWidget* parent) : QListView(parent) {
    // Registered at run time so that the signal's record can also pass through queued connections.
    qRegisterMetaType<model::Record>();
    setItemDelegate(new RecordItemDelegate(this));
    // Without tracking, move events would come only while a button is held, and titles would not
    // react to hovering.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(
        QStringLiteral("QListView {background: transparent; border: none; outline: none; padding: 0px;}"));
}

// The old selection model is fetched first, because setModel puts a new one in its place. Both old
// objects are deleted only after the view has let go of them; on the first call the old list model
// is null and deleting it does nothing.
void RecordLogView::setLog(const model::RecordLog& log) {
    auto* previous = records_;
    auto* previousSelection = selectionModel();
    records_ = new RecordListModel(log, this);
    setModel(records_);
    // The view keeps neither: each log would leave them behind.
    delete previousSelection;
    delete previous;
    // The hovered row belonged to the old log and may not exist in the new one.
    setHovered(-1);
    updateGeometry();
}

QSize RecordLogView::sizeHint() const {
    const int rows = records_ ? records_->rowCount() : 0;
    const int frame = 2 * frameWidth();
    if (rows == 0) return {frame, frame};
    // The widest row sets the width; the first row's height stands for all. Three rows of 28
    // pixels without a frame make 84.
    return {sizeHintForColumn(0) + frame, sizeHintForRow(0) * rows + frame};
}

// Only the title counts, not the glyph before it. For a title 100 pixels wide, x from 24 to 128
// within the row is a hit.
int RecordLogView::titleAt(const QPoint& pos) const {
    // While a button is held, the mouse is grabbed and positions above or below the list can
    // arrive.
    if (pos.y() < 0 || pos.y() >= viewport()->height()) return -1;
    const QModelIndex index = indexAt(pos);
    const auto* record = recordAt(index);
    if (!record) return -1;
    const int x = pos.x() - visualRect(index).left();
    const int right = RecordItemDelegate::rowSize(font(), titleOf(*record)).width();
    return x >= RecordItemDelegate::kTitleLeft && x <= right ? index.row() : -1;
}

void RecordLogView::setHovered(int row) {
    if (row == hovered_) return;
    const bool was = hovered_ >= 0;
    hovered_ = row;
    // The cursor changes only between no title and some title; moving from row 2 to row 3 just
    // repaints, which moves the underline.
    if (row >= 0 && !was)
        viewport()->setCursor(Qt::PointingHandCursor);
    else if (row < 0 && was)
        viewport()->unsetCursor();
    viewport()->update();
}

void RecordLogView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(titleAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

void RecordLogView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Worked out afresh from the place of release, as no move event need have come before it. A
    // row of 0 or more also proves that records_ is set, since titleAt found a record.
    setHovered(titleAt(event->position().toPoint()));
    // A copy: a receiver may show another log before this returns.
    if (hovered_ >= 0) emit link_clicked(model::Record(records_->record(hovered_)));
}

bool RecordLogView::viewportEvent(QEvent* event) {
    // The pointer left the list: no title is under it any more.
    if (event->type() == QEvent::Leave) setHovered(-1);
    return QListView::viewportEvent(event);
}

}  // namespace loomset::gui
