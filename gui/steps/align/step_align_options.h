#pragma once
// The align options page: the user picks a MAFFT strategy, or skips alignment. Leaving the
// page records the choice in the project.

#include <optional>
#include <string>
#include <vector>

#include "gui/machine/step_state.h"

class QAbstractButton;
class QButtonGroup;
class QSpinBox;

namespace loomset::gui {

class StepAlignOptions : public StepState {
    Q_OBJECT

public:
    StepAlignOptions(const QString& name, StepStateMachine* machine, QStackedLayout* stack);

    std::optional<QString> title() const override { return QStringLiteral("Align Sequences"); }
    std::optional<QString> description() const override {
        return QStringLiteral("Choose how to align the markers");
    }

    // Key of the checked strategy ("auto", "fftns1", "ginsi"); none while "Skip alignment" is
    // checked.
    std::optional<std::string> get_strategy() const;
    void clear() override;

    // The button of a strategy key (null for another key), and "Skip alignment".
    QAbstractButton* button(const std::string& key) const;
    QAbstractButton* skipButton() const { return skipButton_; }
    // "Parallel jobs": how many markers the steps with work take at once.
    QSpinBox* jobsBox() const { return jobs_; }

protected:
    QWidget* draw() override;
    void onExit(QEvent* event) override;

private:
    QButtonGroup* group_ = nullptr;
    std::vector<std::pair<std::string, QAbstractButton*>> strategies_;
    QAbstractButton* skipButton_ = nullptr;
    QSpinBox* jobs_ = nullptr;
};

}  // namespace loomset::gui
