#pragma once
// Cancel during a step's work, asked first. The machine's event test must not wait on a box, so
// the first Cancel is refused and the question is asked once the test is over; "Yes" while the
// work still runs sends Cancel again, which then passes.

#include <QString>
#include <utility>

namespace loomset::gui {

class StepTriState;

class CancelQuestion {
public:
    CancelQuestion(StepTriState* step, QString question) : step_(step), question_(std::move(question)) {}

    // The step's filterCancel.
    bool filter();
    // Forgets an answer given for an earlier run.
    void reset() { confirmed_ = false; }

private:
    void ask();

    StepTriState* step_;
    QString question_;
    bool confirmed_ = false;
};

}  // namespace loomset::gui
