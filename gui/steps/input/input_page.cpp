#include "gui/steps/input/input_page.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/push_button.h"
#include "common/widgets/spinning_circle.h"
#include "gui/items/field_format.h"
#include "gui/items/info_label.h"
#include "gui/items/tree_widget.h"
#include "gui/items/view_search_widget.h"

namespace loomset::gui {

DropFrame::DropFrame(QWidget* parent) : widgets::Frame(parent) {
    setAcceptDrops(true);
}

void DropFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void DropFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void DropFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const auto& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    event->setDropAction(Qt::LinkAction);
    event->accept();
    if (!paths.isEmpty()) emit dropped(paths);
}

namespace {

// A vertical gradient spread from 20 heights above the widget to 10 below it, so only a faint
// part of it shows.
QLinearGradient wideGradient(const QRect& rect, const QColor& top, const QColor& bottom) {
    const int h = rect.height();
    QLinearGradient gradient(0, rect.top() - 20 * h, 0, rect.bottom() + 10 * h);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void paintPanel(QWidget* widget, const QColor& top, const QColor& bottom, QPalette::ColorRole border) {
    QPainter painter(widget);
    painter.fillRect(widget->rect(), wideGradient(widget->rect(), top, bottom));
    painter.setPen(QPen(widget->palette().color(border), 1));
    painter.drawRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

class Banner : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        paintPanel(this, palette().color(QPalette::Light), palette().color(QPalette::Midlight),
                   QPalette::Mid);
    }
};

QPushButton* button(const QString& text, const char* name) {
    auto* b = new widgets::PushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

InfoLabel* info(const QString& text, const QString& tip, const char* name) {
    auto* label = new InfoLabel(text);
    label->setToolTip(tip);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

LoadingOverlay::LoadingOverlay(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("loadingOverlay"));
    auto* banner = new Banner;
    auto* inner = new QVBoxLayout(banner);
    inner->setContentsMargins(48, 24, 48, 24);
    inner->setSpacing(16);
    auto* label = new QLabel(QStringLiteral("Loading files, please wait..."));
    label->setObjectName(QStringLiteral("loadingLabel"));
    label->setStyleSheet(QStringLiteral("color: palette(text);"));
    QFont font = label->font();
    font.setPixelSize(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    spinner_ = new widgets::SpinningCircle;
    spinner_->setObjectName(QStringLiteral("spinner"));
    progress_ = new QLabel;
    progress_->setObjectName(QStringLiteral("loadingProgress"));
    progress_->setStyleSheet(QStringLiteral("color: palette(dark); font-size: 11px;"));
    inner->addWidget(label, 0, Qt::AlignCenter);
    inner->addWidget(spinner_, 0, Qt::AlignCenter);
    inner->addWidget(progress_, 0, Qt::AlignCenter);

    // The banner is only as large as its contents; rows and columns around it stretch.
    auto* grid = new QGridLayout(this);
    grid->addWidget(banner, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void LoadingOverlay::setProgress(int files, int total, int markers) {
    progress_->setText(QStringLiteral("%1 of %2 files, %3 markers read")
                           .arg(withThousands(files), withThousands(total), withThousands(markers)));
}

void LoadingOverlay::clearProgress() {
    progress_->clear();
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    paintPanel(this, Qt::transparent, palette().color(QPalette::Window), QPalette::Midlight);
}

void fitColumns(TreeWidget* list) {
    if (list->topLevelItemCount() == 0) {
        list->resizeColumnsToContents();
        return;
    }
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* item = list->topLevelItem(i);
        items.push_back(item);
        for (int c = 0; c < item->childCount(); ++c)
            items.push_back(item->child(c));
    }
    const QFontMetrics metrics(list->font());
    for (int column = 1; column < list->columnCount(); ++column) {
        // Only the longest texts can be the widest: measure those (digits are all as wide).
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(items.size()));
        qsizetype longest = 0;
        for (auto* item : items) {
            texts.append(item->text(column));
            longest = std::max(longest, texts.back().size());
        }
        int widest = 0;
        QSet<QString> measured;
        for (const auto& text : texts)
            if (text.size() + 2 >= longest && !measured.contains(text)) {
                measured.insert(text);
                widest = std::max(widest, metrics.horizontalAdvance(text));
            }
        // The cell's padding and margins, as the view measures one row.
        const QModelIndex first = list->model()->index(0, column);
        const int padding = list->sizeHintForIndex(first).width() -
                            metrics.horizontalAdvance(list->topLevelItem(0)->text(column));
        int width = widest + std::max(padding, 0);
        if (!list->header()->isHidden()) width = std::max(width, list->header()->sectionSizeHint(column));
        list->setColumnWidth(column, width);
    }
}

InputPage InputPage::build(const widgets::ColorMap& iconColors) {
    InputPage p;
    p.page = new QWidget;
    auto* layout = new QVBoxLayout(p.page);
    layout->setSpacing(24);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* intro =
        new QLabel(QStringLiteral("Add sequence files by drag-and-drop or by clicking \"Import\". "
                                  "Double-click them to inspect their contents."));
    intro->setWordWrap(true);
    intro->setObjectName(QStringLiteral("instructions"));
    layout->addWidget(intro);

    p.frame = new DropFrame;
    p.frame->setObjectName(QStringLiteral("dropFrame"));
    p.list = new TreeWidget;
    p.list->setObjectName(QStringLiteral("inputList"));
    p.list->setColumnCount(6, 2);
    p.list->setIndentation(12);
    p.list->setHeaderLabels({"Name", "Format", "Samples", "Nucleotides", "Missing", "Uniform"});
    const QStringList tips{"Input filename or gene name", "Sequence file format",
                           "Total number of sequences",   "Total number of nucleotide characters",
                           "Proportion of missing data",  "Are all sequences of the same length?"};
    for (int column = 0; column < tips.size(); ++column)
        p.list->headerItem()->setToolTip(column, tips[column]);

    p.importButton = button(QStringLiteral("&Import"), "import");
    p.removeButton = button(QStringLiteral("&Remove"), "remove");
    p.removeButton->setEnabled(false);
    p.search = new ViewSearchWidget(p.list, iconColors);
    p.search->setObjectName(QStringLiteral("search"));
    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addWidget(p.importButton);
    controls->addWidget(p.removeButton);
    controls->addStretch(1);
    controls->addWidget(p.search);

    p.files = info("Files", "The total number of imported files.", "files");
    p.markers = info("Markers", "The total number of markers contained in all files.", "markers");
    p.samples = info("Samples", "The number of unique samples across all genes.", "samples");
    p.nucleotides =
        info("Nucleotides", "The total number of nucleotide characters across all files.", "nucleotides");
    auto* summary = new QHBoxLayout;
    summary->setSpacing(24);
    summary->setContentsMargins(4, 0, 4, 0);
    for (auto* label : {p.files, p.markers, p.samples, p.nucleotides})
        summary->addWidget(label);
    summary->addStretch(1);

    auto* inside = new QVBoxLayout(p.frame);
    inside->setContentsMargins(16, 16, 16, 12);
    inside->setSpacing(12);
    inside->addLayout(controls);
    inside->addWidget(p.list, 1);
    inside->addLayout(summary);

    // The veil lies over the drop frame in the same cell.
    p.overlay = new LoadingOverlay;
    p.overlay->hide();
    auto* layers = new QGridLayout;
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(p.frame, 0, 0);
    layers->addWidget(p.overlay, 0, 0);
    layout->addLayout(layers, 1);
    return p;
}

}  // namespace loomset::gui
