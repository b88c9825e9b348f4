/*
 * Builds the Files page and the two custom widgets it needs. The drop frame sorts dropped URLs
 * into local paths and others and emits both lists in one signal; the loading overlay paints a
 * translucent panel with a banner in its middle. The build function creates the controls, has them
 * laid out inside the drop frame, and stacks the overlay over that frame in one grid cell, hidden.
 * It connects no signals itself: the caller gets the widgets in a struct and drives them from
 * there.
 */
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
#include "gui/items/list_panel.h"
#include "gui/items/tree_widget.h"
#include "gui/items/view_search_widget.h"

namespace loomset::gui {

DropFrame::DropFrame(QWidget* parent) : widgets::Frame(parent) {
    // Without this Qt delivers no drag or drop events to the frame, and the three handlers below
    // would not run.
    setAcceptDrops(true);
}

void DropFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Returning with the event unaccepted refuses the drag, for instance one of plain text.
    if (!event->mimeData()->hasUrls()) return;
    // The action is set by hand and confirmed with accept(), because acceptProposedAction() would
    // put the source's proposal back. As a link, the drop does not ask the source to move, and so
    // remove, its files.
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void DropFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void DropFrame::dropEvent(QDropEvent* event) {
    QStringList paths, ignored;
    // A mixed drop is split, not refused: a file from a file manager goes to paths, a web address
    // from a browser to ignored, each list in the order of the drop.
    for (const auto& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
        else
            ignored.append(url.toDisplayString());  // without a password it may hold
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
    // Sent last, when the answer to the drag source is already set, since directly connected slots
    // run before this handler returns.
    if (!paths.isEmpty() || !ignored.isEmpty()) emit dropped(paths, ignored);
}

namespace {

// A vertical gradient spread from 20 heights above the widget to 10 below it, so only a faint
// part of it shows.
QLinearGradient wideGradient(const QRect& rect, const QColor& top, const QColor& bottom) {
    const int h = rect.height();
    // For a height of 100 at top 0 the gradient runs from -2000 to 1099, so the widget covers
    // about 65% to 68% of it: a nearly even tone, two thirds of the way from the top colour to the
    // bottom one.
    QLinearGradient gradient(0, rect.top() - 20 * h, 0, rect.bottom() + 10 * h);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void paintPanel(QWidget* widget, const QColor& top, const QColor& bottom, QPalette::ColorRole border) {
    QPainter painter(widget);
    painter.fillRect(widget->rect(), wideGradient(widget->rect(), top, bottom));
    painter.setPen(QPen(widget->palette().color(border), 1));
    // The half pixel puts the centre of the 1-pixel pen on the middle of the edge pixels: at width
    // 100 the lines run at 0.5 and 99.5. Unadjusted, the right and bottom lines would fall outside
    // the widget.
    painter.drawRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// The box in the middle of the veil. It reads its colours from the palette at each paint, so a
// palette change shows with the next repaint.
class Banner : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        paintPanel(this, palette().color(QPalette::Light), palette().color(QPalette::Midlight),
                   QPalette::Mid);
    }
};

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
    // This also makes the overlay the parent of the banner, which was created without one.
    grid->addWidget(banner, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void LoadingOverlay::setProgress(int files, int total, int markers) {
    // The counts must go in as strings: given three integers, arg() would take the second and
    // third as field width and number base.
    progress_->setText(QStringLiteral("%1 of %2 files, %3 markers read")
                           .arg(withThousands(files), withThousands(total), withThousands(markers)));
}

void LoadingOverlay::clearProgress() {
    progress_->clear();
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    // From transparent to the window colour, the visible part of the gradient is about two thirds
    // opaque, so the page stays dimly visible beneath.
    paintPanel(this, Qt::transparent, palette().color(QPalette::Window), QPalette::Midlight);
}

InputPage InputPage::build(const widgets::ColorMap& iconColors) {
    InputPage p;
    auto* layout =
        instructionPage(QStringLiteral("Add sequence files by drag-and-drop or by clicking \"Import\". "
                                       "Double-click them to inspect their contents."));
    // The helper returns the layout; the page is the widget that layout is set on.
    p.page = layout->parentWidget();

    p.frame = new DropFrame;
    p.frame->setObjectName(QStringLiteral("dropFrame"));
    p.list = new TreeWidget;
    p.list->setObjectName(QStringLiteral("inputList"));
    p.list->setColumnCount(6, 2);
    p.list->setIndentation(12);
    // The order has to match columns 0 to 5 of the rows' fields, from name to uniform; a header
    // moved alone would label the wrong values.
    p.list->setHeaders({"Name", "Format", "Samples", "Nucleotides", "Missing", "Uniform"},
                       {"Input filename or gene name", "Sequence file format", "Total number of sequences",
                        "Total number of nucleotide characters", "Proportion of missing data",
                        "Are all sequences of the same length?"});

    p.importButton = pushButton(QStringLiteral("&Import"), QStringLiteral("import"));
    p.removeButton = pushButton(QStringLiteral("&Remove"), QStringLiteral("remove"));
    // Nothing in this function enables this button or the sample names button again; that is left
    // to the caller once there are rows to act on.
    p.removeButton->setEnabled(false);
    p.samplesButton = pushButton(QStringLiteral("&Sample names"), QStringLiteral("sampleNamesButton"));
    p.samplesButton->setToolTip(
        QStringLiteral("Sample names that look like duplicates, and renaming samples in every marker."));
    p.samplesButton->setEnabled(false);
    // The search field works on the list passed here, so the list has to be created first.
    p.search = new ViewSearchWidget(p.list, iconColors);
    p.search->setObjectName(QStringLiteral("search"));
    p.files = infoLabel(QStringLiteral("Files"), QStringLiteral("The total number of imported files."),
                        QStringLiteral("files"));
    p.markers = infoLabel(QStringLiteral("Markers"),
                          QStringLiteral("The total number of markers contained in all files."),
                          QStringLiteral("markers"));
    p.samples =
        infoLabel(QStringLiteral("Samples"), QStringLiteral("The number of unique samples across all genes."),
                  QStringLiteral("samples"));
    p.nucleotides = infoLabel(QStringLiteral("Nucleotides"),
                              QStringLiteral("The total number of nucleotide characters across all files."),
                              QStringLiteral("nucleotides"));
    listPanel({p.importButton, p.removeButton, p.samplesButton}, p.search, p.list,
              {p.files, p.markers, p.samples, p.nucleotides}, p.frame);
    p.similar = new QLabel;
    p.similar->setObjectName(QStringLiteral("similarNames"));
    // Text set on this label is read as HTML, which its link needs, so a literal "<" in it has to
    // be escaped.
    p.similar->setTextFormat(Qt::RichText);
    p.similar->setContentsMargins(4, 0, 4, 0);
    p.similar->setToolTip(
        QStringLiteral("Names that differ only in case, separators or accents, or by "
                       "trailing words,\nand never occur together in one marker."));
    p.similar->hide();
    // The frame has a layout only after the listPanel call above; adding the label now places it
    // below the summary line.
    if (auto* inside = qobject_cast<QVBoxLayout*>(p.frame->layout())) inside->addWidget(p.similar);

    // The veil lies over the drop frame in the same cell.
    p.overlay = new LoadingOverlay;
    p.overlay->hide();
    auto* layers = new QGridLayout;
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(p.frame, 0, 0);
    // Added after the frame, the overlay is stacked above it, so while visible it also keeps mouse
    // clicks from the controls underneath.
    layers->addWidget(p.overlay, 0, 0);
    layout->addLayout(layers, 1);
    return p;
}

}  // namespace loomset::gui
