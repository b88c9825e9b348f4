/*
 * Carries out one trimming run, from choosing the markers to storing their trimmed sequences.
 * trim_request records which markers to trim and where each comes from, the cache of aligned
 * markers or the input files; trim_input joins those sources into one stream. run_trim pipes that
 * stream through the operator of the chosen method, and write_trimmed pulls the genes out one by
 * one and stores each in the cache. Errors travel as exceptions, after the cache has been told to
 * remove partial output.
 */
#include "gui/model/trim_run.h"

#include <deque>
#include <memory>

#include "engines/trim_operators/trim_operators.h"
#include "gui/model/gene_sources.h"
#include "library/files/file_types.h"
#include "library/operators/operators.h"
#include "library/readers/readers.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"

namespace loomset::gui::model {

namespace {

// One non-empty sequence is enough. A gene without a series, without rows, or with only absent or
// empty sequences gives false.
bool has_characters(const GeneSeries& gene) {
    if (!gene.series) return false;
    for (std::size_t row = 0; row < gene.series->size(); ++row)
        if (auto text = gene.series->sequence(row); text && !text->empty()) return true;
    return false;
}

std::unique_ptr<FileWriter> cache_writer() {
    // Sequences as trimmed: no translation, padding or name cleaning, no entry left out.
    auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
    writer->set("translate_missing", "");
    writer->set("translate_gap", "");
    writer->set("padding", "");
    writer->set("sanitize", false);
    writer->set("drop_empty", false);
    return writer;
}

void print_header(const TrimRequest& request, const std::string& title) {
    print("Starting trimming for " + std::to_string(request.markers.size()) + " markers (" +
          std::to_string(request.already_cached) + " already cached)...");
    print("");
    print("Selected toolkit: " + title);
    print("");
    print("Options:");
    print("");
    for (const auto& [key, value] : request.options)
        print("- " + key + ": " + option_text(value));
    print("");
    print(std::string(20, '-'));
    print("");
}

}  // namespace

TrimRequest trim_request(const Concatenation& data, const MarkerCache& trim_cache,
                         const std::function<bool(const Charset&)>& aligned, const MarkerCache* align_cache,
                         std::string method, OptionDict options) {
    TrimRequest request;
    // The request only borrows this cache, which must outlive the request and the streams made
    // from it.
    request.align_cache = align_cache;
    // Counts the whole cache, whether or not the files of this dataset hold those markers.
    request.already_cached = trim_cache.charsets_cached().size();
    request.method = std::move(method);
    request.options = std::move(options);
    for (const auto& [path, file] : data.files) {
        bool read = false;
        for (const auto& [name, charset] : file->charsets) {
            // Passes over markers not chosen for trimming, markers deleted on the Markers page (no
            // translation) and markers without samples.
            if (!charset->trimmed || !charset->translation || charset->samples_len() == 0) continue;
            if (trim_cache.cached(charset->name) || request.markers.contains(charset->name)) continue;
            request.markers.insert(charset->name);
            // Without both the cache and the predicate, no marker counts as aligned and the input
            // files are the source.
            if (align_cache && aligned && aligned(*charset))
                request.aligned.insert(charset->name);
            else
                read = true;
        }
        if (read) request.files.push_back(file->path);
    }
    return request;
}

GeneStream trim_input(const TrimRequest& request) {
    // Each entry is a function that opens one source when called; the aligned markers, if there
    // are some, come first.
    std::deque<std::function<GeneStream()>> open;
    if (request.align_cache && !request.aligned.empty()) {
        // The set of names is copied into the function, so it does not depend on the request
        // staying alive; the cache is held by pointer and has to.
        open.push_back([cache = request.align_cache, aligned = request.aligned] {
            return cached_markers(*cache, aligned);
        });
    }
    for (const auto& path : request.files)
        open.push_back([path] { return read_from_path(path); });
    // An input file can also hold markers that trim_request passed over, so the joined stream is
    // cut down to the requested names.
    const GeneNameSet markers(request.markers.begin(), request.markers.end());
    return chained_streams(std::move(open)).pipe(OpChainGenes()).pipe(OpFilterGenes(markers));
}

std::size_t write_trimmed(GeneStream stream, MarkerCache& cache, const std::function<void()>& check) {
    std::size_t written = 0;
    try {
        while (true) {
            // Called before each gene is pulled, so a caller can stop the run between markers by
            // throwing; the handler below then cleans up as for a failure.
            if (check) check();
            auto gene = stream.next();
            if (!gene) break;
            // A copy, because the gene is renamed to its cache key and moved away below, while the
            // cache must be told the original name.
            const std::string name = gene->name();
            // Tested before the writer runs, so an empty marker is never added to the cache. The
            // exception ends the whole run, not just this marker.
            if (!has_characters(*gene)) {
                print(name + ": every column was rejected, nothing is left to write");
                print("");
                throw EmptyTrimError(
                    "Trimming left nothing of marker '" + name +
                    "': every column was rejected. Leave it untrimmed or relax the options.");
            }
            // Files are named by key: a marker's name may hold "/" or ".." or differ from
            // another only in case.
            gene->set_name(cache.key(name));
            // One writer per marker: each file lands in the cache whole, as soon as it is done.
            (*cache_writer())(GeneStream(std::vector<GeneSeries>{std::move(*gene)}), cache.directory());
            // Comes after the writer has returned: if writing throws, the marker is not registered
            // as cached.
            cache.add(name);
            ++written;
        }
    } catch (...) {
        cache.remove_partial();
        throw;
    }
    return written;
}

std::size_t run_trim(const TrimRequest& request, MarkerCache& cache, const std::function<void()>& check,
                     const TrimProgress& update) {
    // The options are converted before anything is printed, so a map that cannot be converted
    // throws before the header appears.
    std::string title;
    std::shared_ptr<Operator> op;
    if (request.method == kMethodGblocks) {
        title = "Colsieve";
        op = std::make_shared<engines::OpTrimGblocks>(gblocks_options_from_dict(request.options));
    } else if (request.method == kMethodParewise) {
        title = "Parewise";
        op = std::make_shared<engines::OpTrimParewise>(parewise_options_from_dict(request.options));
    } else {
        // Every other key ends here, kMethodSkip included, so a caller must not start a run for
        // it.
        throw ValueError("Unexpected trimming toolkit");
    }
    if (update) update(0, 0, "Getting ready...");
    print_header(request, title);
    if (!request.markers.empty()) {
        print(
            "Trimming sites for each marker. Kept positions marked with hash (#), dropped positions with a "
            "dot (.)");
        print("");
    }
    const std::size_t trimmed = write_trimmed(trim_input(request).pipe(op), cache, check);
    print("Completed site trimming!");
    print("");
    // Reached only when write_trimmed returns normally; after an exception the caller gets no
    // "Done" update.
    if (update) update(1, 1, "Done");
    return trimmed;
}

}  // namespace loomset::gui::model
