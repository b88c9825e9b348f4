// The program side of bench/gui-align: the real window, offscreen, loads the FASTA files named
// on the command line, walks to the align sets page with FFT-NS-1 and "Parallel jobs" set to
// LOOMSET_BENCH_JOBS (default: as the page has it), marks every marker and runs the work. Prints "align-probe
// SECONDS STALL_MS MARKERS" once the done page shows: SECONDS from pressing Next to the done page, STALL_MS
// the longest gap between the firings of a 10 ms timer on the window's thread meanwhile.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "common/widgets/navigation_footer.h"
#include "common/widgets/push_button.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/main/run.h"
#include "gui/steps/align/step_align_options.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/align/step_align_sets_edit.h"
#include "gui/steps/input/step_input.h"

namespace {

using namespace loomset::gui;

struct Probe {
    QElapsedTimer clock;
    QTimer ticks;
    qint64 last = 0, worst = 0;
};

void drive(Main& window) {
    auto* machine = window.machine;
    auto* input = static_cast<StepInput*>(machine->states.at("input"));
    auto* options = static_cast<StepAlignOptions*>(machine->states.at("align_options"));
    auto* sets = static_cast<StepAlignSets*>(machine->states.at("align_sets"));
    auto probe = std::make_shared<Probe>();
    probe->ticks.setTimerType(Qt::PreciseTimer);
    probe->ticks.setInterval(10);
    QObject::connect(&probe->ticks, &QTimer::timeout, &window, [probe] {
        const qint64 now = probe->clock.elapsed();
        probe->worst = std::max(probe->worst, now - probe->last);
        probe->last = now;
    });
    QObject::connect(sets->done(), &QState::entered, &window, [probe, sets] {
        const double seconds = static_cast<double>(probe->clock.elapsed()) / 1000.0;
        probe->ticks.stop();
        std::printf("align-probe %.3f %lld %zu\n", seconds, static_cast<long long>(probe->worst),
                    sets->cache.charsets_cached().size());
        std::fflush(stdout);
        QApplication::exit(0);
    });
    QObject::connect(sets->fail(), &QState::entered, &window, [] {
        std::fprintf(stderr, "align-probe: the alignment failed\n");
        QApplication::exit(1);
    });
    // Presses Next until the align sets page shows, then marks everything and runs the work.
    auto step = std::make_shared<std::function<void()>>();
    *step = [&window, machine, options, sets, probe, step] {
        auto* next = window.footer->button(QStringLiteral("next"));
        if (machine->configuration().contains(sets->edit())) {
            sets->editPage()->handleAlignAll();
            probe->clock.start();
            probe->ticks.start();
            next->click();
            return;
        }
        if (machine->configuration().contains(options)) {
            options->button("fftns1")->click();
            bool ok = false;
            const int jobs = qEnvironmentVariableIntValue("LOOMSET_BENCH_JOBS", &ok);
            if (ok) options->jobsBox()->setValue(jobs);
        }
        if (next->isEnabled()) next->click();
        QTimer::singleShot(50, &window, *step);
    };
    QObject::connect(
        input, &StepInput::signalDone, &window, [&window, step] { QTimer::singleShot(50, &window, *step); },
        Qt::SingleShotConnection);
}

}  // namespace

int main(int argc, char** argv) {
    return loomset::gui::run(argc, argv, drive);
}
