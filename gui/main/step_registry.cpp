#include "gui/main/step_registry.h"

#include "gui/machine/step_state_machine.h"
#include "gui/steps/about/step_about.h"
#include "gui/steps/align/step_align_sets.h"
#include "gui/steps/codons/step_codons.h"
#include "gui/steps/done/step_done.h"
#include "gui/steps/export/step_export.h"
#include "gui/steps/export/step_export_edit.h"
#include "gui/steps/filter/step_filter.h"
#include "gui/steps/input/step_input.h"
#include "gui/steps/trim/step_trim_sets.h"

namespace loomset::gui {

// The wizard's steps in order.
void registerSteps(StepStateMachine& machine) {
    machine.addStep<StepAbout>(QStringLiteral("about"), QStringLiteral("About"), 1, false);
    auto* input = machine.addStep<StepInput>(QStringLiteral("input"), QStringLiteral("Files"), 1, true);
    // The Markers step reads the model the Files step owns.
    auto* filter = addStepFilter(machine, input);
    auto* align = addStepsAlign(machine, input, filter);
    auto* trim = addStepsTrim(machine, input, filter);
    // Trimming takes each marker in its aligned form when there is one, and starts over when
    // the alignment changes.
    trim->setAlign(machine.states.at(QStringLiteral("align_options")), align, &align->cache,
                   [align] { return align->skipped(); });
    auto* codons = addStepCodons(machine, input, filter);
    // Codon positions of a trimmed marker may be out of frame: the page warns about those
    // that the export will take from the trim cache.
    auto* trimOptions =
        static_cast<const StepTrimOptions*>(machine.states.at(QStringLiteral("trim_options")));
    codons->setTrimmedCheck([trimOptions, trim](const model::Charset& charset) {
        return !trimOptions->skip && charset.trimmed && charset.translation &&
               trim->cache.cached(charset.name);
    });
    // The export takes each marker in its most processed form: trimmed, aligned, as loaded.
    auto* exportStep = machine.addStep<StepExport>(QStringLiteral("export"), QStringLiteral("Export"));
    exportStep->setInput(&input->data);
    exportStep->setAlign(&align->cache, [align] { return align->skipped(); });
    exportStep->setTrim(&trim->cache, [trimOptions] { return trimOptions->skip; });
    exportStep->setCodons(&codons->metas);
    // Trees are offered while every kept marker is aligned or of uniform length; the page
    // looks again whenever the markers, the aligned or the trimmed markers changed.
    exportStep->editPage()->setGeneSources({.markers = filter,
                                            .alignSets = align,
                                            .trimSets = trim,
                                            .alignCache = &align->cache,
                                            .alignSkipped = [align] { return align->skipped(); }});
    // The last page reports what the export wrote; New starts over on the Files page.
    auto* done = addStepDone(machine, input,
                             [exportStep]() -> const model::ExportResult& { return exportStep->result(); });
    // What the export's validation found, summed up by the run itself.
    done->setValidation([exportStep] { return exportStep->validation(); });
}

void startWithFiles(StepStateMachine& machine, const QStringList& files) {
    if (files.isEmpty()) return;
    auto* input = static_cast<StepInput*>(machine.states.at(QStringLiteral("input")));
    machine.setInitialState(input);
    // As soon as the machine runs, the Files page loads them as if they had been dropped.
    QObject::connect(
        &machine, &QStateMachine::started, input, [input, files] { input->handleAdd(files); },
        Qt::SingleShotConnection);
}

}  // namespace loomset::gui
