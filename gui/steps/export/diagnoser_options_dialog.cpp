/*
 * Edits the data validation options in place. The constructor copies the caller's DiagnoserParams
 * into check boxes and a text field, and accept() copies them back through the stored reference.
 * The params object must therefore outlive the dialog, and closing it without accept() leaves the
 * params as they were. The coefficient field is usable only while outlier detection is ticked.
 */
#include "gui/steps/export/diagnoser_options_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

#include "gui/steps/export/options_dialog_parts.h"
#include "library/util/number_format.h"

namespace loomset::gui {

namespace {

const QString kIqrTip = QStringLiteral(
    "Coefficient multiplied by the interquartile range that helps \ndefine an outlier sequence (default is "
    "1.0).");

// The box is created without a parent; it gets one when the grid holding it is installed in the
// dialog.
QCheckBox* box(const QString& name, const QString& text, const QString& tip) {
    auto* check = new QCheckBox(text);
    check->setObjectName(name);
    check->setToolTip(tip);
    return check;
}

}  // namespace

DiagnoserOptionsDialog::DiagnoserOptionsDialog(QWidget* parent, const QString& title,
                                               model::DiagnoserParams& params)
    : QDialog(parent), params_(params) {
    setUpOptionsDialog(this, QStringLiteral("diagnoserOptions"), title);

    report = box(QStringLiteral("report"), QStringLiteral("Produce summary report tables."),
                 QStringLiteral("Produce summary tables per sample, marker and input file. \nAlso produces a "
                                "short summary for the whole dataset."));
    disjoint =
        box(QStringLiteral("disjoint"), QStringLiteral("Detect disjoint sample groups."),
            QStringLiteral("List groups of samples, such that samples in different groups share no "
                           "markers. \nA warning will be issued if there are more than one such groups."));
    foreign = box(QStringLiteral("foreign"), QStringLiteral("Detect non-overlapping samples."),
                  QStringLiteral("Find pairs of samples that have no markers in common. \nA warning will be "
                                 "issued if any exist."));
    outliers = box(QStringLiteral("outliers"), QStringLiteral("Detect outlier sequences using Strayfinder."),
                   QStringLiteral("List outlier samples using Strayfinder. \nA warning will be issued if any "
                                  "exist."));
    iqrLabel = new QLabel(QStringLiteral(" ↪ IQR coefficient:   "));
    iqrLabel->setToolTip(kIqrTip);
    iqr = new QLineEdit;
    iqr->setObjectName(QStringLiteral("iqr"));
    iqr->setToolTip(kIqrTip);
    // Digits with at most one decimal point: no sign, no exponent, no locale's separators.
    iqr->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), iqr));
    iqrLabel->setBuddy(iqr);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // Column 0 serves as a 16 pixel indent: the heading starts there and spans both columns, while
    // the check boxes sit in column 1.
    grid->setColumnMinimumWidth(0, 16);
    // Counts the rows as they are filled: gap 0, heading 1, gap 2, three boxes 3 to 5, gap 6,
    // outliers 7, coefficient 8. finishOptionsForm() thus receives 9, the first free row.
    int row = 0;
    addGap(grid, row++, 8);
    grid->addWidget(new QLabel(QStringLiteral("Options for data validation: ")), row++, 0, 1, 2);
    addGap(grid, row++, 16);
    for (auto* check : {report, disjoint, foreign})
        grid->addWidget(check, row++, 1);
    addGap(grid, row++, 16);
    grid->addWidget(outliers, row++, 1);
    auto* coefficient = new QHBoxLayout;
    coefficient->setContentsMargins(0, 0, 0, 0);
    coefficient->addWidget(iqrLabel);
    coefficient->addWidget(iqr);
    grid->addLayout(coefficient, row++, 1);
    finishOptionsForm(this, grid, row, 2, cancelButton, okButton);

    connect(outliers, &QCheckBox::toggled, iqrLabel, &QWidget::setEnabled);
    connect(outliers, &QCheckBox::toggled, iqr, &QWidget::setEnabled);
    report->setChecked(params_.report);
    disjoint->setChecked(params_.disjoint);
    foreign->setChecked(params_.foreign);
    outliers->setChecked(params_.outliers);
    iqr->setText(QString::fromStdString(shortest_repr(params_.iqr)));
    // The connections above act only on a change. If `outliers` is false, setChecked() leaves the
    // new box unchecked and emits nothing, so the label and field must be disabled directly.
    iqrLabel->setEnabled(params_.outliers);
    iqr->setEnabled(params_.outliers);
}

// Writes all the options back, including the coefficient when outlier detection is off, so an
// edited value is still there when the option is ticked again later.
void DiagnoserOptionsDialog::accept() {
    QDialog::accept();
    params_.report = report->isChecked();
    params_.disjoint = disjoint->isChecked();
    params_.foreign = foreign->isChecked();
    params_.outliers = outliers->isChecked();
    bool parsed = false;
    const double coefficient = iqr->text().toDouble(&parsed);
    // The validator lets an empty field or a lone "." through, and neither parses as a number. The
    // old coefficient is kept then, without a message. For example, "1.5" is stored as 1.5, "0" is
    // allowed, and clearing the field changes nothing. The finite check keeps infinity out of the
    // params.
    if (parsed && std::isfinite(coefficient) && coefficient >= 0) params_.iqr = coefficient;
}

}  // namespace loomset::gui
