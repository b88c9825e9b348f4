#pragma once
// The export page's sample exclusion options: exclude samples by their share of missing sites
// and by their share of missing markers, each with its percentage. "OK" stores them; "Cancel"
// or closing the window stores nothing. Modal to the window, destroyed when closed.

#include <QDialog>

#include "library/stats/exclusion.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

namespace loomset::gui {

class ExclusionOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `params`, which OK writes back into (the caller keeps it alive longer).
    ExclusionOptionsDialog(QWidget* parent, const QString& title, ExclusionParams& params);

    void accept() override;

    QCheckBox* bySite = nullptr;
    QDoubleSpinBox* maximumMissingSites = nullptr;
    QCheckBox* byMarker = nullptr;
    QDoubleSpinBox* maximumMissingMarkers = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    ExclusionParams& params_;
};

}  // namespace loomset::gui
