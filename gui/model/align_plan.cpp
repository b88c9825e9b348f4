/*
 * Decides which markers still need aligning and writes them out for the engine. align_plan()
 * groups the markers by the file they are read from, leaving out files with nothing to do;
 * prepare_markers() then reads each of those files once and writes its markers under their cache
 * keys.
 */
#include "gui/model/align_plan.h"

#include "library/operators/metadata.h"
#include "library/operators/selection.h"
#include "library/readers/readers.h"
#include "library/writers/writer_registry.h"

namespace loomset::gui::model {

namespace {

bool kept_and_marked(const Charset& charset) {
    return charset.aligned && charset.translation.has_value();
}

}  // namespace

std::set<std::string> marked_for_alignment(const Concatenation& data) {
    std::set<std::string> names;
    for (const auto& [name, charset] : data.charsets())
        if (kept_and_marked(*charset)) names.insert(name);
    return names;
}

AlignPlan align_plan(const Concatenation& data, const MarkerCache& cache) {
    AlignPlan plan;
    std::set<std::string> seen;
    for (const auto& [key, file] : data.files) {
        AlignPlan::Source source{file->path, file->name(), {}};
        for (const auto& [name, charset] : file->charsets) {
            // The name counts as seen before its marks are checked, so the first file decides even
            // when its marker is not planned. If file A holds an unmarked "cox1" and file B a
            // marked one, neither is aligned.
            if (!seen.insert(name).second) continue;
            if (!kept_and_marked(*charset) || charset->samples_len() == 0 || cache.cached(name)) continue;
            plan.markers.push_back(name);
            source.markers.insert(name);
        }
        if (!source.markers.empty()) plan.files.push_back(std::move(source));
    }
    return plan;
}

void prepare_markers(const AlignPlan& plan, MarkerCache& cache, const std::filesystem::path& folder,
                     const std::function<void()>& check, const PrepareProgress& progress) {
    std::size_t count = 0;
    for (const auto& source : plan.files) {
        ++count;
        if (progress) progress(count, plan.files.size(), source.name);
        GeneTranslation keys;
        // Maps each name as read to its cache key, which becomes the gene's name in the output.
        for (const auto& marker : source.markers)
            keys.emplace(marker, cache.key(marker));
        // Passes the gene on unchanged; it is there only to call `check`, whose exception leaves
        // through prepare_markers().
        GeneFunction checked = [check](const GeneSeries& gene) -> std::optional<GeneSeries> {
            if (check) check();
            return gene;
        };
        // The check comes before the filter, so a stop is noticed even while unplanned genes are
        // being read. The filter must precede the translation, because it knows the genes by their
        // names as read, not by their keys.
        auto stream = read_from_path(source.path)
                          .pipe(OpApplyToGene(std::move(checked)))
                          .pipe(OpFilterGenes(GeneNameSet(source.markers)))
                          .pipe(OpTranslateGenes(std::move(keys)));
        auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
        writer->set("translate_missing", Value(""));
        writer->set("translate_gap", Value(""));
        writer->set("padding", Value(""));
        writer->set("sanitize", Value(false));
        writer->set("drop_empty", Value(false));
        (*writer)(std::move(stream), folder);
    }
}

}  // namespace loomset::gui::model
