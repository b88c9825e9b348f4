/*
 * Lets the user edit two percentage limits, each switched on by its own check box, and hands them
 * back through the reference params_. The constructor builds the form with the shared dialog
 * helpers and then copies params_ into the widgets; accept() copies the widgets back. Between
 * those two points the edits live in the widgets alone.
 */
#include "gui/steps/export/exclusion_options_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/steps/export/options_dialog_parts.h"

namespace loomset::gui {

namespace {

// A percentage from 0 to 100 with two decimals, enabled only while `check` is checked.
QDoubleSpinBox* percentField(const QString& name, QCheckBox* check) {
    auto* field = new QDoubleSpinBox;
    field->setObjectName(name);
    field->setRange(0.0, 100.0);
    field->setDecimals(2);
    field->setSingleStep(1.0);
    field->setSuffix(QStringLiteral(" %"));
    field->setFixedWidth(100);
    // Copied once, so the check box needs its tool tip before this is called.
    field->setToolTip(check->toolTip());
    QObject::connect(check, &QCheckBox::toggled, field, &QWidget::setEnabled);
    return field;
}

}  // namespace

ExclusionOptionsDialog::ExclusionOptionsDialog(QWidget* parent, const QString& title, ExclusionParams& params)
    : QDialog(parent), params_(params) {
    setUpOptionsDialog(this, QStringLiteral("exclusionOptions"), title);

    bySite = new QCheckBox(QStringLiteral("Maximum missing sites:"));
    bySite->setObjectName(QStringLiteral("bySite"));
    bySite->setToolTip(QStringLiteral(
        "Exclude samples where the percentage of gaps for all sites \nacross all markers exceeds a certain "
        "percentage."));
    maximumMissingSites = percentField(QStringLiteral("maximumMissingSites"), bySite);
    byMarker = new QCheckBox(QStringLiteral("Maximum missing markers:"));
    byMarker->setObjectName(QStringLiteral("byMarker"));
    byMarker->setToolTip(QStringLiteral(
        "Exclude samples where the percentage of missing markers \nexceed a certain percentage. A marker is "
        "considered missing \nif it is not available or if it consists entirely of gaps."));
    maximumMissingMarkers = percentField(QStringLiteral("maximumMissingMarkers"), byMarker);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(1, 16);
    // Column 1 stays empty and only keeps boxes and fields apart. `row` moves on after the last
    // widget of a line: the boxes land in rows 2 and 3, and the form's ending starts at row 4.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Options for sample exclusion: ")), row++, 0, 1, 3);
    addGap(grid, row++, 16);
    grid->addWidget(bySite, row, 0);
    grid->addWidget(maximumMissingSites, row++, 2);
    grid->addWidget(byMarker, row, 0);
    grid->addWidget(maximumMissingMarkers, row++, 2);
    finishOptionsForm(this, grid, row, 3, cancelButton, okButton);

    bySite->setChecked(params_.by_site);
    byMarker->setChecked(params_.by_marker);
    // The spin box clamps what it is given: a stored 150 shows as 100, and OK would then store
    // 100.
    maximumMissingSites->setValue(params_.maximum_missing_sites);
    maximumMissingMarkers->setValue(params_.maximum_missing_markers);
    // Set by hand because toggled fires only on a change: with by_site false the new box is
    // already unchecked, setChecked(false) emits nothing and the field would stay enabled.
    maximumMissingSites->setEnabled(params_.by_site);
    maximumMissingMarkers->setEnabled(params_.by_marker);
}

void ExclusionOptionsDialog::accept() {
    // A number typed but not yet committed counts as typed.
    maximumMissingSites->interpretText();
    maximumMissingMarkers->interpretText();
    QDialog::accept();
    // The widgets still exist after QDialog::accept(): WA_DeleteOnClose deletes through the event
    // loop, not inside the call.
    params_.by_site = bySite->isChecked();
    params_.by_marker = byMarker->isChecked();
    params_.maximum_missing_sites = maximumMissingSites->value();
    params_.maximum_missing_markers = maximumMissingMarkers->value();
}

}  // namespace loomset::gui
