/*
 * Turns the model into a plan, then the plan into one lazy stream of genes. Planning decides for
 * each kept marker which caches hold a more processed form of it; streaming queues the trim cache,
 * the align cache and the input files in that order, so the first form met is the most processed
 * one. Sources are matched by names as read, because renames are applied only after the sources
 * are joined. The plan and the stream hold bare cache pointers, so the caches must outlive both.
 */
#include "gui/model/export_stream.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "gui/model/aligned.h"
#include "gui/model/diagnoser.h"
#include "gui/model/gene_sources.h"
#include "gui/model/marker_cache.h"
#include "library/model/attr_dict.h"
#include "library/operators/operators.h"
#include "library/readers/readers.h"

namespace loomset::gui::model {

GeneMetas gene_metas(const CodonMetas& codons) {
    GeneMetas metas;
    for (const auto& [name, meta] : codons) {
        AttrDict<Value> attributes;
        attributes.set("genetic_code", Value(std::int64_t{meta.genetic_code.id()}));
        attributes.set("reading_frame", Value(std::int64_t{value(meta.reading_frame)}));
        attributes.set("codon_names", to_value(meta.codon_names));
        metas.emplace(name, std::move(attributes));
    }
    return metas;
}

ExportPlan export_plan(const Concatenation& data, const MarkerCache* align_cache, bool alignment_skipped,
                       const MarkerCache* trim_cache, const CodonMetas& codons) {
    ExportPlan plan;
    plan.align_cache = align_cache;
    plan.trim_cache = trim_cache;
    plan.metas = gene_metas(codons);
    for (const auto& [key, file] : data.files)
        plan.inputs.push_back(file->path);
    std::vector<std::shared_ptr<Charset>> charsets;
    for (const auto& [name, charset] : data.charsets()) {
        charsets.push_back(charset);
        // A marker without a translation is deleted: it is neither counted nor looked up in a
        // cache. It was pushed to charsets before this test because translation_of has to see it
        // too, as its gene still comes out of the input file and must be dropped there.
        if (!charset->translation) continue;
        ++plan.total;
        if (align_cache && is_aligned(*charset, alignment_skipped, *align_cache))
            plan.aligned.insert(charset->name);
        // A marker flagged as trimmed whose file was never completed is not taken from here and
        // falls back to its aligned or loaded form. A marker may be in both sets; the chain order
        // then lets the trimmed form win.
        if (trim_cache && charset->trimmed && trim_cache->cached(charset->name)) {
            plan.trimmed.insert(charset->name);
            if (codons.contains(charset->name)) plan.trimmed_subsets.push_back(charset->display_name());
        }
    }
    std::sort(plan.trimmed_subsets.begin(), plan.trimmed_subsets.end());
    plan.translation = translation_of(charsets);
    plan.sample_renames = data.sample_renames;
    return plan;
}

GeneStream export_stream(const ExportPlan& plan, StreamTaps taps) {
    std::deque<std::function<GeneStream()>> open;
    if (plan.trim_cache && !plan.trimmed.empty())
        open.push_back(
            [cache = plan.trim_cache, names = plan.trimmed] { return cached_markers(*cache, names); });
    if (plan.align_cache && !plan.aligned.empty()) {
        // Captured by value because the opener runs only when the consumer gets this far, possibly
        // after the plan is gone. The diagnoser is a bare pointer and must live until the stream
        // is spent.
        open.push_back([cache = plan.align_cache, names = plan.aligned, diagnoser = taps.diagnoser] {
            auto stream = cached_markers(*cache, names);
            return diagnoser ? diagnoser->pipe_aligned_stream(std::move(stream)) : stream;
        });
    }
    std::vector<StreamOpener> inputs;
    for (const auto& path : plan.inputs)
        inputs.push_back([path] { return read_from_path(path); });
    // Done before the inputs join the queue, so the input taps wrap the file openers alone and not
    // the cache openers.
    if (taps.diagnoser) inputs = taps.diagnoser->pipe_input_streams(std::move(inputs));
    open.insert(open.end(), inputs.begin(), inputs.end());
    auto stream =
        chained_streams(std::move(open))
            .pipe(OpChainGenes())
            .pipe(OpUpdateMetadata(plan.metas))
            .pipe(OpTranslateGenes(GeneTranslation(plan.translation.begin(), plan.translation.end())));
    if (!plan.sample_renames.empty()) stream = stream.pipe(OpRenameSamples(plan.sample_renames));
    // Comes after the sample renames, so the excluded keys are matched against the new sample
    // names, not those read from the files.
    if (!taps.excluded.empty()) stream = stream.pipe(OpExcludeSamples(std::move(taps.excluded)));
    if (taps.checker) stream = stream.pipe(OpApplyToGene(std::move(taps.checker)));
    return stream;
}

GeneStream export_stream(const ExportPlan& plan, GeneFunction checker) {
    return export_stream(plan, StreamTaps{std::move(checker), nullptr, {}});
}

}  // namespace loomset::gui::model
