#pragma once
// The export page's data validation options: which findings the diagnoser looks for and the
// coefficient of its outlier test. "OK" stores the boxes and the coefficient (a text that is
// not a number keeps the stored coefficient); "Cancel" or closing the window stores nothing.
// Modal to the window, destroyed when closed.

#include <QDialog>

#include "gui/model/diagnoser.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace loomset::gui {

class DiagnoserOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `params`, which OK writes back into (the caller keeps it alive longer).
    DiagnoserOptionsDialog(QWidget* parent, const QString& title, model::DiagnoserParams& params);

    void accept() override;

    QCheckBox* report = nullptr;
    QCheckBox* disjoint = nullptr;
    QCheckBox* foreign = nullptr;
    QCheckBox* outliers = nullptr;
    QLabel* iqrLabel = nullptr;
    QLineEdit* iqr = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    model::DiagnoserParams& params_;
};

}  // namespace loomset::gui
