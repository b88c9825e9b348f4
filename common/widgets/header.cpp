/*
 * Builds a banner of two logos, a block of four text labels and a stretching free slot, and
 * switches the labels between two stored sets of texts. showTool and showTask update their own
 * set, then go through showTexts, which fills the labels and picks the visible ones. Both banners
 * share the description label, so each switch rewrites it.
 */
#include "common/widgets/header.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolBar>

#include "common/widgets/scaling_image.h"

namespace loomset::widgets {

namespace {

// Filled by position: {QPalette::Shadow, 12, false, true, false, 0} means 12-pixel italic in the
// Shadow colour. Two flags swapped by mistake would still compile.
struct LabelStyle {
    QPalette::ColorRole color;
    int pixelSize;
    bool bold, italic, underline;
    qreal letterSpacing;
};

// Starts from the label's own font, so the family is kept; the colour is a palette role and
// follows palette changes.
QLabel* makeLabel(QWidget* parent, const char* name, const LabelStyle& style, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    label->setFont(font);
    label->setForegroundRole(style.color);
    label->setAlignment(align);
    return label;
}

}  // namespace

Header::Header(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    labels_ = new QWidget(this);
    labels_->setObjectName(QStringLiteral("headerLabels"));
    const auto bottom = Qt::AlignLeft | Qt::AlignBottom;
    toolTitle_ = makeLabel(labels_, "toolTitle", {QPalette::Text, 14, true, false, true, 1}, bottom);
    citation_ = makeLabel(labels_, "citation", {QPalette::Shadow, 12, false, true, false, 0}, bottom);
    taskTitle_ = makeLabel(labels_, "taskTitle", {QPalette::Shadow, 14, true, false, false, 1}, bottom);
    description_ = makeLabel(labels_, "description", {QPalette::Text, 12, false, false, false, 1},
                             Qt::AlignLeft | Qt::AlignTop);

    auto* grid = new QGridLayout(labels_);
    grid->setContentsMargins(0, 0, 0, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Rows 0 and 4 stay empty: their equal stretch centres the texts vertically, with at least 6
    // pixels on either side.
    grid->setRowStretch(0, 2);
    grid->setRowMinimumHeight(0, 6);
    grid->setRowStretch(4, 2);
    grid->setRowMinimumHeight(4, 6);
    // The titles begin in column 0 and the description in column 1, so it is indented by column
    // 0's width, at least 4 pixels.
    grid->addWidget(toolTitle_, 1, 0, 1, 2);
    grid->addWidget(citation_, 1, 2);
    grid->addWidget(taskTitle_, 2, 0, 1, 2);
    grid->addWidget(description_, 3, 1, 1, 3);
    grid->setColumnMinimumWidth(0, 4);
    grid->setColumnStretch(3, 1);

    logoToolLabel_ = new QLabel(this);
    logoToolLabel_->setObjectName(QStringLiteral("logoTool"));
    logoToolLabel_->setAlignment(Qt::AlignCenter);
    logoProject_ = new ScalingImage({}, this);
    logoProject_->setObjectName(QStringLiteral("logoProject"));

    widget_ = new QWidget(this);
    widget_->setObjectName(QStringLiteral("headerWidget"));

    auto* row = row_ = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(8);
    row->addWidget(logoToolLabel_);
    row->addSpacing(8);
    row->addWidget(labels_);
    row->addSpacing(8);
    // The tool bar goes here when it is first asked for.
    row->addWidget(widget_, 1);
    row->addSpacing(12);
    row->addWidget(logoProject_);

    showTexts(true);
}

void Header::setTool(const QString& title, const QString& citation, const QString& description) {
    showTool(title, citation, description);
    // Must come after showTool, because the size hint is measured from the texts and labels
    // visible at that moment.
    updateLabelWidth();
}

void Header::showTool(std::optional<QString> title, std::optional<QString> citation,
                      std::optional<QString> description) {
    if (title) tool_.title = *title;
    if (citation) tool_.citation = *citation;
    if (description) tool_.description = *description;
    showTexts(true);
}

// Leaves the label block's minimum width alone, unlike setTool; a caller wanting room for longer
// task texts calls updateLabelWidth itself.
void Header::showTask(std::optional<QString> title, std::optional<QString> description) {
    if (title) task_.title = *title;
    if (description) task_.description = *description;
    showTexts(false);
}

void Header::showTexts(bool tool) {
    toolTitle_->setText(tool_.title);
    citation_->setText(tool_.citation);
    taskTitle_->setText(task_.title);
    description_->setText(tool ? tool_.description : task_.description);
    toolTitle_->setVisible(tool);
    citation_->setVisible(tool);
    taskTitle_->setVisible(!tool);
}

QToolBar* Header::toolBar() {
    if (!toolBar_) {
        toolBar_ = new QToolBar(this);
        toolBar_->setObjectName(QStringLiteral("headerToolBar"));
        toolBar_->setIconSize({32, 32});
        toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Spacers count as row items, so the slot's index is looked up: it is 5 as built, the tool
        // bar takes 5 and the slot moves to 6.
        row_->insertWidget(row_->indexOf(widget_), toolBar_);
    }
    return toolBar_;
}

void Header::updateLabelWidth() {
    // With a minimum of 300, a hint of 240 changes nothing and a hint of 350 raises it to 350.
    labels_->setMinimumWidth(std::max(labels_->minimumWidth(), labels_->sizeHint().width()));
}

void Header::setLogoTool(const QPixmap& logo) {
    logoTool_ = logo;
    logoToolLabel_->setPixmap(logo);
}

// Returns the pixmap as it was set, not the copy scaled to the header's height.
QPixmap Header::logoProject() const {
    return logoProject_->logo();
}

void Header::setLogoProject(const QPixmap& logo) {
    logoProject_->setLogo(logo);
}

void Header::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Light));
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Mid));
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Dark));
    // Ended before the base class paints, since a widget can have only one active painter at a
    // time.
    painter.end();
    QFrame::paintEvent(event);
}

}  // namespace loomset::widgets
