#pragma once
// Pieces the export page's option dialogs share: the window set-up, the right-aligned
// "Cancel" and "OK" row, and fixed vertical gaps in a grid.

#include <QString>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

namespace loomset::gui {

// Title, object name, modal, destroyed when closed.
void setUpOptionsDialog(QDialog* dialog, const QString& name, const QString& title);
// "Cancel" and "OK" (the default button) on the right, 8 pixels apart, wired to reject and
// accept.
QHBoxLayout* cancelOkRow(QDialog* dialog, QPushButton*& cancel, QPushButton*& ok);
// A gap of `height` pixels filling row `row` of `grid`.
void addGap(QGridLayout* grid, int row, int height);
// Ends a check-box form: from row `row` of `grid`, 16 pixels, "Hover fields for more details."
// across `columns` columns and 24 pixels; then lays the dialog out (margins 24, 16, 24, 16,
// fixed to its natural size) with the form above the Cancel/OK row.
void finishOptionsForm(QDialog* dialog, QGridLayout* grid, int row, int columns, QPushButton*& cancel,
                       QPushButton*& ok);

}  // namespace loomset::gui
