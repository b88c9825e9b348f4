// The program side of bench/gui-export: the real window, offscreen, loads the paths named on
// the command line, walks to the Export page with its defaults (interleaved NEXUS), presses
// "Export" and answers the destination dialog with $LOOMSET_EXPORT_TARGET. Prints
// "export-probe SECONDS STALL_MS MARKERS" once the run has finished: SECONDS from pressing
// Export to the end of the run, STALL_MS the longest gap between the firings of a 10 ms timer
// on the window's thread meanwhile, MARKERS the markers written.
//
// The export's extras, for bench/gui-extras: LOOMSET_EXPORT_VALIDATE lists the validation
// options to turn on ("report,disjoint,foreign,outliers"; set but empty: all off; unset: the
// page's defaults), LOOMSET_EXPORT_TREES the trees to compute ("concat", "markers"),
// LOOMSET_EXPORT_JOBS the project's parallel jobs (unset: its default).

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/widgets/dialog_seam.h"
#include "common/widgets/navigation_footer.h"
#include "common/widgets/push_button.h"
#include "gui/machine/step_state_machine.h"
#include "gui/main/main_window.h"
#include "gui/main/run.h"
#include "gui/model/project.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/input/step_input.h"

namespace {

using namespace loomset::gui;

struct Probe {
    QElapsedTimer clock;
    QTimer ticks;
    qint64 last = 0, worst = 0;
};

bool listed(const char* variable, const std::string& word) {
    const std::string list = std::string(",") + std::getenv(variable) + ",";
    return list.find("," + word + ",") != std::string::npos;
}

void chooseExtras(StepExportEdit& page) {
    if (std::getenv("LOOMSET_EXPORT_VALIDATE")) {
        auto& params = page.diagnoserParams;
        params.report = listed("LOOMSET_EXPORT_VALIDATE", "report");
        params.disjoint = listed("LOOMSET_EXPORT_VALIDATE", "disjoint");
        params.foreign = listed("LOOMSET_EXPORT_VALIDATE", "foreign");
        params.outliers = listed("LOOMSET_EXPORT_VALIDATE", "outliers");
    }
    if (std::getenv("LOOMSET_EXPORT_TREES")) {
        page.phyloConcat->setChecked(listed("LOOMSET_EXPORT_TREES", "concat"));
        page.phyloAll->setChecked(listed("LOOMSET_EXPORT_TREES", "markers"));
    }
}

void drive(Main& window) {
    const char* target = std::getenv("LOOMSET_EXPORT_TARGET");
    if (!target) {
        std::fprintf(stderr, "export-probe: set LOOMSET_EXPORT_TARGET\n");
        QApplication::exit(2);
        return;
    }
    // The destination dialog is answered as a test answers it; any other box ends the run.
    loomset::widgets::DialogSeam::arm([](const QString& what) {
        std::fprintf(stderr, "export-probe: %s\n", qPrintable(what));
        QApplication::exit(1);
    });
    loomset::widgets::DialogSeam::setNextFileName(QString::fromLocal8Bit(target));
    auto* machine = window.machine;
    auto* input = static_cast<StepInput*>(machine->states.at("input"));
    auto* step = static_cast<StepExport*>(machine->states.at("export"));
    auto probe = std::make_shared<Probe>();
    probe->ticks.setTimerType(Qt::PreciseTimer);
    probe->ticks.setInterval(10);
    QObject::connect(&probe->ticks, &QTimer::timeout, &window, [probe] {
        const qint64 now = probe->clock.elapsed();
        probe->worst = std::max(probe->worst, now - probe->last);
        probe->last = now;
    });
    QObject::connect(step->done(), &QState::entered, &window, [probe, step] {
        const double seconds = static_cast<double>(probe->clock.elapsed()) / 1000.0;
        probe->ticks.stop();
        std::printf("export-probe %.3f %lld %d\n", seconds, static_cast<long long>(probe->worst),
                    step->result().seqs);
        std::fflush(stdout);
        QApplication::exit(0);
    });
    QObject::connect(step->fail(), &QState::entered, &window, [] {
        std::fprintf(stderr, "export-probe: the export failed\n");
        QApplication::exit(1);
    });
    // Presses Next until the Export page shows, then Export.
    auto next = std::make_shared<std::function<void()>>();
    *next = [&window, machine, step, probe, next] {
        auto* button = window.footer->button(QStringLiteral("next"));
        if (machine->configuration().contains(step->edit())) {
            chooseExtras(*step->editPage());
            if (const char* jobs = std::getenv("LOOMSET_EXPORT_JOBS"))
                machine->project().jobs = std::atoi(jobs);
            probe->clock.start();
            probe->ticks.start();
            button->click();
            return;
        }
        if (button->isEnabled()) button->click();
        QTimer::singleShot(50, &window, *next);
    };
    QObject::connect(
        input, &StepInput::signalDone, &window, [&window, next] { QTimer::singleShot(50, &window, *next); },
        Qt::SingleShotConnection);
}

}  // namespace

int main(int argc, char** argv) {
    return loomset::gui::run(argc, argv, drive);
}
