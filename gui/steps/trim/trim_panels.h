#pragma once
// The two parameter panels of the trim options page: Gblocks (through Colsieve) and Parewise.
// Each shows its fields in a grid with "Restore defaults" below, and hands its values to the
// model (gui/model/trim_options.h), which turns them into the operators' options.

#include <QWidget>

#include "engines/colsieve/options.h"
#include "gui/model/trim_options.h"

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace loomset::gui {

class GblocksOptions : public QWidget {
    Q_OBJECT
public:
    explicit GblocksOptions(QWidget* parent = nullptr);

    model::GblocksValues values() const;
    void setValues(const model::GblocksValues& values);
    // ValueError when CP or BL is not a whole number.
    engines::colsieve::Options toOptions() const { return model::gblocks_to_options(values()); }
    model::OptionDict optionDict() const { return model::gblocks_option_dict(values()); }
    void restoreDefaults() { setValues({}); }

    QDoubleSpinBox *gt = nullptr, *is = nullptr, *fs = nullptr;
    QLineEdit *gc = nullptr, *cp = nullptr, *bl = nullptr;
    QPushButton* restore = nullptr;
};

class ParewiseOptions : public QWidget {
    Q_OBJECT
public:
    explicit ParewiseOptions(QWidget* parent = nullptr);

    model::ParewiseTrimmingMode mode() const;
    model::ParewiseValues values() const;
    // The map the Parewise operator takes.
    model::OptionDict toOptions() const { return model::parewise_option_dict(values()); }
    void restoreDefaults();

    QComboBox* modes = nullptr;
    QDoubleSpinBox* gaps = nullptr;
    QLineEdit* gapCharacters = nullptr;
    QPushButton* restore = nullptr;

private:
    // A gappy mode takes a threshold (reset to 90 %); any other shows "N/A".
    void updateGaps();
};

}  // namespace loomset::gui
