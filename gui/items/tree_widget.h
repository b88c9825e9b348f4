#pragma once
// The sortable item list of the wizard's pages: painted header, fixed-width columns but the
// first, depth-first walking that wraps around, and per-tree tag counters for summaries.

#include <QHash>
#include <QTreeWidget>
#include <optional>
#include <vector>

namespace loomset::gui {

class TreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeWidget(QWidget* parent = nullptr);

    // Header columns before `leftAlign` are aligned left, the others right; then sorts by
    // column 0, ascending.
    void setColumnCount(int columns, int leftAlign = 1);

    // The item after `item` in depth-first order, wrapping from the last to the first.
    QTreeWidgetItem* get_next_item(QTreeWidgetItem* item) const;
    // `start`, every following item, and `end` last (by default the whole tree once from the
    // first top-level item). The tree must not be empty.
    std::vector<QTreeWidgetItem*> iterate(QTreeWidgetItem* start = nullptr,
                                          QTreeWidgetItem* end = nullptr) const;

    // Header texts with their tooltips, column by column.
    void setHeaders(const QStringList& labels, const QStringList& toolTips);

    // The larger of the contents' width and the header's hint (when the header is shown).
    void resizeColumnToContents(int column);
    // Every column but the first, which takes the remaining width. Measured with the font
    // rather than by asking the view for every row's size, which goes through the style sheet
    // and takes most of a tenth of a second for a thousand rows.
    void resizeColumnsToContents();

    void tag_update(const QString& tag, bool up);
    int tag_get(const QString& tag) const { return tags_.value(tag, 0); }
    // Resets one tag, or every tag when none is named.
    void tag_reset(const std::optional<QString>& tag = std::nullopt);

    // Removes every item and resets every tag count.
    void clear();

signals:
    // Emitted by rows after they changed a tag.
    void signalTagUpdate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QHash<QString, int> tags_;
};

}  // namespace loomset::gui
