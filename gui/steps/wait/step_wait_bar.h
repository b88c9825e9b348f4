#pragma once
// The standard wait page of a step with work: a progress line above a log that captures what
// the work prints. The done and fail pages of the step keep showing it.

#include <QVariant>
#include <memory>
#include <optional>

#include "common/worker/redirect.h"
#include "gui/machine/step_tri_sub_states.h"

namespace loomset::widgets {
class TextEditLogger;
class TextEditLoggerIO;
}  // namespace loomset::widgets

namespace loomset::gui {

class ProgressBar;

class StepWaitBar : public StepTriStateWait {
    Q_OBJECT

public:
    explicit StepWaitBar(StepTriState* step);

    std::optional<QString> description() const override { return QStringLiteral("Please wait..."); }

    // Arguments (value, maximum, text), positional or named, each optional.
    void update(const QVariantList& arguments, const QVariantMap& named) override;
    void appendLog(const std::string& text) override;
    void update(std::optional<int> value, std::optional<int> maximum = std::nullopt,
                std::optional<QString> text = std::nullopt);
    // Clears the log; safe from the worker's thread.
    void reset();
    // While the returned scope lives, the program's output goes into the log.
    worker::ScopedRedirect redirect();

    ProgressBar* progress() const { return progress_; }
    widgets::TextEditLogger* log() const { return log_; }
    // Steps write traces and notes here directly.
    std::shared_ptr<widgets::TextEditLoggerIO> logio;

protected:
    QWidget* draw() override;
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;

private:
    ProgressBar* progress_ = nullptr;
    widgets::TextEditLogger* log_ = nullptr;
};

}  // namespace loomset::gui
