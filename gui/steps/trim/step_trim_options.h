#pragma once
// The trim options page: the user picks how the trim sets step removes alignment columns
// (Gblocks through Colsieve, Parewise, or no trimming) and sets the chosen method's options.
// Leaving the page records the choice in the project; a changed choice touches the trim options
// stage, so the trim sets step discards its cache.

#include <optional>
#include <string>

#include "gui/machine/step_state.h"
#include "gui/model/trim_options.h"

class QLabel;
class QRadioButton;
class QStackedWidget;

namespace loomset::widgets {
class RichRadioButton;
}

namespace loomset::gui {

class GblocksOptions;
class ParewiseOptions;

class StepTrimOptions : public StepState {
    Q_OBJECT

public:
    StepTrimOptions(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Trim Sequence Sites"); }
    std::optional<QString> description() const override { return QStringLiteral("Select trimming toolkit"); }

    // "gblocks", "parewise" or "skip": the checked button.
    std::string get_method() const;
    // The chosen panel's option map; empty for "skip".
    model::OptionDict get_options_dict() const;

    widgets::RichRadioButton* gblocksButton = nullptr;
    widgets::RichRadioButton* parewiseButton = nullptr;
    QRadioButton* skipButton = nullptr;
    GblocksOptions* gblocks = nullptr;
    ParewiseOptions* parewise = nullptr;
    QLabel* configure = nullptr;

protected:
    QWidget* draw() override;
    void onExit(QEvent* event) override;

private:
    void showPanel();
    QStackedWidget* panels_ = nullptr;
    QWidget* empty_ = nullptr;
};

}  // namespace loomset::gui
