/*
 * Builds the frame common to the option dialogs: setUpOptionsDialog() sets the window properties,
 * and finishOptionsForm() closes the form once the grid holds the dialog's own rows, using
 * addGap() and cancelOkRow().
 */
#include "gui/steps/export/options_dialog_parts.h"

#include <QVBoxLayout>

#include <QLabel>

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace loomset::gui {

void setUpOptionsDialog(QDialog* dialog, const QString& name, const QString& title) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    // Dialogs set up here must be created with new, and a pointer to one is dead after it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
}

QHBoxLayout* cancelOkRow(QDialog* dialog, QPushButton*& cancel, QPushButton*& ok) {
    cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeps Enter on OK even while Cancel has the focus; an auto-default button would take it.
    cancel->setAutoDefault(false);
    ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    return row;
}

void addGap(QGridLayout* grid, int row, int height) {
    grid->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed), row, 0);
}

void finishOptionsForm(QDialog* dialog, QGridLayout* grid, int row, int columns, QPushButton*& cancel,
                       QPushButton*& ok) {
    // `row` is a copy, so the caller's counter does not move: a call with row 4 fills rows 4, 5
    // and 6.
    addGap(grid, row++, 16);
    grid->addWidget(new QLabel(QStringLiteral("Hover fields for more details.")), row++, 0, 1, columns);
    addGap(grid, row++, 24);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This also makes the dialog the parent of the grid's widgets that were created without one.
    layout->addLayout(grid);
    layout->addLayout(cancelOkRow(dialog, cancel, ok));
}

}  // namespace loomset::gui
