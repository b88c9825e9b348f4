#pragma once
// The findings of an export as a compact list: one row per record, its flag's glyph and its
// title, the title working as a link that opens the record.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <vector>

#include "gui/model/records.h"
#include "gui/records/record_metatype.h"

namespace loomset::gui {

// One row per record of a log, worst first (RecordLog::sorted). The display text is the flag's
// name and the quoted title; Qt::UserRole holds the record itself.
class RecordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit RecordListModel(const model::RecordLog& log, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const model::Record& record(int row) const { return records_.at(static_cast<std::size_t>(row)); }

private:
    std::vector<model::Record> records_;
};

class RecordLogView;

// Paints a row: the glyph 8 pixels in, the title 24 pixels in (underlined while the pointer is
// over it), both vertically centred.
class RecordItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGlyphLeft = 8;
    static constexpr int kTitleLeft = 24;

    explicit RecordItemDelegate(RecordLogView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The size of a row with this title in this font: the title's width plus 28, the line
    // height plus 12.
    static QSize rowSize(const QFont& font, const QString& title);

private:
    RecordLogView* view_;
};

// A transparent list without scroll bars, exactly as large as its rows.
class RecordLogView : public QListView {
    Q_OBJECT
public:
    explicit RecordLogView(QWidget* parent = nullptr);

    // Shows `log` in place of what was shown before.
    void setLog(const model::RecordLog& log);
    // The row whose title is under the pointer, -1 for none.
    int hoveredRow() const { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user clicked the title of `record`.
    void link_clicked(const loomset::gui::model::Record& record);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The row whose title is at `pos` (viewport coordinates), -1 for none.
    int titleAt(const QPoint& pos) const;
    void setHovered(int row);

    RecordListModel* records_ = nullptr;
    int hovered_ = -1;
};

}  // namespace loomset::gui
