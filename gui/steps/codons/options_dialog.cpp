/*
 * Shows one set of codon options for editing and hands the edited set back on request. The
 * constructor fills the widgets from a CodonDialogValues, and values() reads them into a new one,
 * so nothing is written to the markers here. The subset check box governs whether the block of
 * fields below it is enabled. The caller listens for accepted() and calls values() while the
 * dialog still exists.
 */
#include "gui/steps/codons/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace loomset::gui {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent, const QString& title, const QString& name,
                             const model::CodonDialogValues& values)
    : QDialog(parent) {
    setObjectName(QStringLiteral("codonOptions"));
    setWindowTitle(title);
    setModal(true);
    // Closing the dialog schedules its deletion, so a pointer kept beyond that must be a guarded
    // one such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    subsetBox = new QCheckBox(QStringLiteral(" Subset codon positions for all selected markers."));
    subsetBox->setObjectName(QStringLiteral("subsetBox"));

    nameField = new QLineEdit(name);
    nameField->setObjectName(QStringLiteral("markerName"));
    nameField->setReadOnly(true);
    nameField->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid palette(mid); border-radius: 2px; padding: 2px; }"));

    codeBox = new QComboBox;
    codeBox->setObjectName(QStringLiteral("geneticCode"));
    codeBox->setMaximumWidth(240);
    // The code's id is stored as item data, so values() and the preselection below depend on
    // neither the order of the entries nor their wording.
    for (const auto& [code, shown] : genetic_code_choices())
        codeBox->addItem(text(shown), code.id());
    frameBox = new QComboBox;
    frameBox->setObjectName(QStringLiteral("readingFrame"));
    for (const auto& [frame, shown] : model::reading_frame_choices())
        frameBox->addItem(text(shown), value(frame));

    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("options"));
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Captures `row` by reference and moves it on after placing the field. The marker fields take
    // rows 0 to 2, the gap row 3, the codon fields rows 4 to 6 and the note row 7.
    auto addRow = [&](const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("Marker Name:"), nameField);
    addRow(QStringLiteral("Genetic Code:"), codeBox);
    addRow(QStringLiteral("Reading Frame:"), frameBox);
    grid->setRowMinimumHeight(row++, 16);
    const QString labels[3] = {QStringLiteral("1st Codon:"), QStringLiteral("2nd Codon:"),
                               QStringLiteral("3rd Codon:")};
    for (int i = 0; i < 3; ++i) {
        codonFields[i] = new QLineEdit(text(values.names[static_cast<std::size_t>(i)]));
        codonFields[i]->setObjectName(QStringLiteral("codon%1").arg(i + 1));
        addRow(labels[i], codonFields[i]);
    }
    grid->addWidget(new QLabel(QStringLiteral("Double asterisks (**) are replaced by the marker name.")), row,
                    0, 1, 2);

    okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("ok"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setObjectName(QStringLiteral("cancel"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    // Keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(subsetBox);
    layout->addWidget(block);
    layout->addLayout(buttons);

    connect(subsetBox, &QCheckBox::toggled, block, &QWidget::setEnabled);
    subsetBox->setChecked(values.split);
    // toggled() fires only on a change, and a new check box starts unchecked. With `split` false
    // the setChecked() call emits nothing, so the block has to be disabled here explicitly.
    block->setEnabled(values.split);
    // findData() returns -1 for an id that is not listed; max() turns that into 0, which selects
    // the first entry instead of leaving the box blank.
    codeBox->setCurrentIndex(std::max(0, codeBox->findData(values.code.id())));
    frameBox->setCurrentIndex(std::max(0, frameBox->findData(value(values.frame))));
    // Puts the cursor at the start so that a text longer than its field shows its beginning.
    for (auto* field : {nameField, codonFields[0], codonFields[1], codonFields[2]})
        field->setCursorPosition(0);
}

// Reads the fields even when the subset box is unchecked: disabled widgets keep their contents, so
// the code, frame and names come back along with `split` false.
model::CodonDialogValues OptionsDialog::values() const {
    model::CodonDialogValues values;
    values.split = subsetBox->isChecked();
    values.code = GeneticCode(codeBox->currentData().toInt());
    values.frame = reading_frame_from_int(frameBox->currentData().toInt());
    for (std::size_t i = 0; i < values.names.size(); ++i)
        values.names[i] = codonFields[i]->text().toStdString();
    return values;
}

}  // namespace loomset::gui
