/*
 * Builds the two option panels and converts between their widgets and the model's value structs.
 * Labels, tooltips and placeholders come from the model's field tables, which are read by
 * position, so the widgets must follow the table order. Both panels share one grid scheme, and
 * both constructors end by restoring the defaults, so values() is meaningful from the start. In
 * the Parewise panel the chosen mode also governs whether the gaps threshold can be edited.
 */
#include "gui/steps/trim/trim_panels.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace loomset::gui {

namespace {

constexpr int kFieldWidth = 100;
constexpr int kGapColumn = 48;

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QDoubleSpinBox* percentField() {
    auto* box = new QDoubleSpinBox;
    box->setRange(0, 100);
    box->setDecimals(2);
    box->setSingleStep(1.0);
    box->setSuffix(QStringLiteral(" %"));
    box->setFixedWidth(kFieldWidth);
    return box;
}

QLineEdit* textField(const model::TrimField& field, bool wholeNumber) {
    auto* line = new QLineEdit;
    line->setPlaceholderText(qs(field.placeholder));
    line->setFixedWidth(kFieldWidth);
    // The validator restrains typing but does not guarantee a number: an empty field or a lone
    // minus sign can still be read through text(). The line edit owns it as its parent.
    if (wholeNumber) line->setValidator(new QIntValidator(line));
    return line;
}

// Label and widget of one field, both with the field's tooltip, named after the panel and key.
void place(QGridLayout* grid, const QString& panel, const model::TrimField& field, QWidget* widget, int row,
           int block, int span = 1) {
    auto* label = new QLabel(qs(field.label) + QStringLiteral(":"));
    label->setToolTip(qs(field.tooltip));
    widget->setToolTip(qs(field.tooltip));
    widget->setObjectName(panel + QStringLiteral("_") + qs(field.key));
    label->setBuddy(widget);
    // A block is three columns wide: label, widget, gap. Block 1 therefore has its label in column
    // 3 and its widget in column 4.
    grid->addWidget(label, row, block * 3);
    grid->addWidget(widget, row, block * 3 + 1, 1, span);
}

// The panel's frame: the grid of `blocks` label-and-widget blocks, each followed by a gap
// column, then a stretching column; "Restore defaults" 28 pixels below.
QGridLayout* panelLayout(QWidget* panel, int blocks, QPushButton*& restore) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(28);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    for (int block = 0; block < blocks; ++block)
        grid->setColumnMinimumWidth(block * 3 + 2, kGapColumn);
    // With two blocks the gaps are columns 2 and 5, and column 6 takes the spare width, which
    // keeps the fields packed to the left.
    grid->setColumnStretch(blocks * 3, 1);
    layout->addLayout(grid);
    restore = new QPushButton(QStringLiteral("Restore defaults"));
    restore->setObjectName(QStringLiteral("restoreDefaults"));
    restore->setFixedWidth(200);
    // Otherwise, inside a dialog, pressing Enter in a field could trigger this button and wipe the
    // user's entries.
    restore->setAutoDefault(false);
    layout->addWidget(restore, 0, Qt::AlignLeft);
    return grid;
}

}  // namespace

GblocksOptions::GblocksOptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gblocksOptions"));
    auto* grid = panelLayout(this, 2, restore);
    const auto& fields = model::GblocksValues::fields();
    gt = percentField();
    is = percentField();
    fs = percentField();
    gc = textField(fields[3], false);
    cp = textField(fields[4], true);
    bl = textField(fields[5], true);
    // Same order as the field table, since the loop pairs them by index. Index 4, cp, lands in row
    // 4 % 3 = 1 and block 4 / 3 = 1, the middle of the second column.
    QWidget* const widgets[] = {gt, is, fs, gc, cp, bl};
    // Column by column: three fields to a column.
    for (int n = 0; n < 6; ++n)
        place(grid, QStringLiteral("gblocks"), fields[static_cast<std::size_t>(n)], widgets[n], n % 3, n / 3);
    connect(restore, &QPushButton::clicked, this, &GblocksOptions::restoreDefaults);
    restoreDefaults();
}

// The struct is filled by position, so this order has to match its members. Texts are handed over
// as typed; turning them into numbers is left to the model.
model::GblocksValues GblocksOptions::values() const {
    return {gt->value(),
            is->value(),
            fs->value(),
            gc->text().toStdString(),
            cp->text().toStdString(),
            bl->text().toStdString()};
}

void GblocksOptions::setValues(const model::GblocksValues& v) {
    // The spin boxes limit percentages to 0 to 100 and round them to two decimals, so a value read
    // back may differ from the one set.
    gt->setValue(v.GT);
    is->setValue(v.IS);
    fs->setValue(v.FS);
    gc->setText(QString::fromStdString(v.GC));
    cp->setText(QString::fromStdString(v.CP));
    bl->setText(QString::fromStdString(v.BL));
}

ParewiseOptions::ParewiseOptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("parewiseOptions"));
    auto* grid = panelLayout(this, 2, restore);
    const auto& fields = model::ParewiseValues::fields();
    modes = new QComboBox;
    // The enum value travels as the item's data, so mode() does not depend on the order or wording
    // of the list. Filling the list selects its first entry before any signal is connected, which
    // is why restoreDefaults() has to deal with index 0 itself.
    for (const auto& info : model::parewise_trimming_modes())
        modes->addItem(qs(info.mode) + QStringLiteral(": ") + qs(info.description),
                       static_cast<int>(info.member));
    gaps = percentField();
    gapCharacters = textField(fields[2], false);
    // Row by row, two slots to a row; the mode list takes both slots of the first row.
    place(grid, QStringLiteral("parewise"), fields[0], modes, 0, 0, 4);
    place(grid, QStringLiteral("parewise"), fields[1], gaps, 1, 0);
    place(grid, QStringLiteral("parewise"), fields[2], gapCharacters, 1, 1);
    connect(modes, &QComboBox::currentIndexChanged, this, &ParewiseOptions::updateGaps);
    connect(restore, &QPushButton::clicked, this, &ParewiseOptions::restoreDefaults);
    restoreDefaults();
}

model::ParewiseTrimmingMode ParewiseOptions::mode() const {
    return static_cast<model::ParewiseTrimmingMode>(modes->currentData().toInt());
}

model::ParewiseValues ParewiseOptions::values() const {
    return {mode(), gaps->value(), gapCharacters->text().toStdString()};
}

void ParewiseOptions::restoreDefaults() {
    const model::ParewiseValues defaults;
    gapCharacters->setText(QString::fromStdString(defaults.gap_characters));
    // Selecting the index that is already current emits no signal, so the gaps field would keep an
    // edited threshold; it is then updated directly. From any other index the change signal does
    // it.
    if (modes->currentIndex() == 0)
        updateGaps();
    else
        modes->setCurrentIndex(0);  // updates the gaps field
}

// Runs on every change of mode, so a threshold typed for one gappy mode is replaced by the default
// even when the next mode is gappy too.
void ParewiseOptions::updateGaps() {
    if (model::is_gappy(mode())) {
        // Cleared first, because with the range starting at 0 a threshold of 0 would otherwise
        // read "N/A".
        gaps->setSpecialValueText(QString());
        gaps->setRange(0, 100);
        gaps->setValue(model::kParewiseGappyDefault);
        gaps->setEnabled(true);
    } else {
        // The special text shows while the value is the minimum, which is now the only value.
        gaps->setRange(0, 0);
        gaps->setValue(0);
        gaps->setSpecialValueText(QStringLiteral("N/A"));
        gaps->setEnabled(false);
    }
}

}  // namespace loomset::gui
