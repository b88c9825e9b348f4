#pragma once
// The Codons page's options dialog for the selected markers: whether to subset them, and the
// genetic code, reading frame and three subset names to give them. Modal to the window,
// destroyed when closed; the page reads values() when it is accepted.

#include <QDialog>

#include "gui/model/codon_choices.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace loomset::gui {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `name`: the marker's name as read, or "{n} items selected".
    OptionsDialog(QWidget* parent, const QString& title, const QString& name,
                  const model::CodonDialogValues& values);

    model::CodonDialogValues values() const;

    QCheckBox* subsetBox = nullptr;
    QLineEdit* nameField = nullptr;
    QComboBox* codeBox = nullptr;
    QComboBox* frameBox = nullptr;
    QLineEdit* codonFields[3] = {};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

}  // namespace loomset::gui
