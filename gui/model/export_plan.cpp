/*
 * Turns the loaded data and the user's choices into a written export. export_plan settles which
 * markers come from the caches and which inputs are read, export_stream chains these sources into
 * one stream, and run_export feeds it to the writer at a staged path and moves the result to the
 * target last. WriteTally wraps the writer's filters meanwhile, to learn which markers came
 * through. A plan holds plain pointers to the caches, so these must outlive the run. The helpers
 * at the top deal with output types, dialog filters, names and time stamps.
 */
#include "gui/model/export_plan.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

#include "gui/model/aligned.h"
#include "gui/model/gene_sources.h"
#include "library/model/attr_dict.h"
#include "library/model/sanitize.h"
#include "library/operators/operators.h"
#include "library/readers/readers.h"
#include "library/util/error.h"
#include "library/util/output.h"
#include "library/writers/file_writer.h"
#include "library/writers/staged_output.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

// Returns a reference into the table itself. A scheme absent from it throws, and so do
// compression_allowed and container_type, which rely on this lookup.
const FileSchemeInfo& scheme_info(FileScheme scheme) {
    for (const auto& info : kFileSchemes)
        if (info.member == scheme) return info;
    throw InternalError("unknown file scheme");
}

const FileCompressionInfo& compression_info(FileCompression compression) {
    for (const auto& info : kFileCompressions)
        if (info.member == compression) return info;
    throw InternalError("unknown file compression");
}

bool compression_allowed(FileScheme scheme) {
    return scheme_info(scheme).type == FileType::Directory;
}

// A compression chosen for a scheme that is not a directory is ignored, not refused: the scheme's
// own type is the answer.
FileType container_type(FileScheme scheme, FileCompression compression) {
    const auto packed = compression_info(compression).type;
    if (packed != FileType::File && compression_allowed(scheme)) return packed;
    return scheme_info(scheme).type;
}

std::string dialog_filter(std::string_view scheme_text, FileType type, FileFormat format) {
    return std::string(scheme_text) + " (*" + std::string(get_extension(type, format)) + ")";
}

// Reads back what dialog_filter writes, so the two must agree on the "(*" and ")" marks. In "FASTA
// (*.fas)" the opening mark is at 6 and the closing one at 12, so the 4 characters from 8 are
// taken: ".fas". "(*)" gives an empty text, as does a filter without the marks.
std::string filter_extension(std::string_view filter) {
    const auto open = filter.find("(*");
    if (open == std::string_view::npos) return {};
    const auto close = filter.find(')', open + 2);
    if (close == std::string_view::npos) return {};
    return std::string(filter.substr(open + 2, close - open - 2));
}

// An empty extension leaves the path alone, since replace_extension would otherwise strip the one
// it has. Whatever follows the last dot is replaced: "my.data" with ".nex" becomes "my.nex".
fs::path with_filter_extension(const fs::path& path, std::string_view filter) {
    const std::string extension = filter_extension(filter);
    if (extension.empty() || !path.has_filename()) return path;
    fs::path changed = path;
    changed.replace_extension(extension);
    return changed;
}

// Only a single input lends its name, less its last extension: "a.tar.gz" gives "a.tar". With none
// or several the fixed name is used.
std::string infer_base_name(const Concatenation& data) {
    if (data.files.size() != 1) return "sequences";
    for (const auto& [key, file] : data.files)
        return fs::path(file->name()).stem().string();
    return "sequences";
}

std::string format_timestamp(const std::tm& local) {
    char text[32];
    // Fifteen characters for a four-digit year, well within the buffer. strftime returns 0 when
    // the text does not fit, which would give an empty string here.
    const auto size = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return std::string(text, size);
}

std::string get_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return format_timestamp(local);
}

// A caller that needs the same stamp in several names must pass it in; without one the clock is
// read anew at each call.
std::string get_time_string(bool append, const std::optional<std::string>& timestamp) {
    if (!append) return {};
    return "_" + (timestamp ? *timestamp : get_timestamp());
}

namespace {

// Absolute, with links resolved as far as the path exists.
fs::path resolved(const fs::path& path) {
    // With an error code weakly_canonical reports failure instead of throwing. The fallback only
    // folds "." and ".." in the text and leaves links unresolved.
    std::error_code error;
    auto result = fs::weakly_canonical(fs::absolute(path), error);
    if (error) return fs::absolute(path).lexically_normal();
    return result;
}

bool is_within(const fs::path& inner, const fs::path& outer) {
    auto [end, at] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

}  // namespace

// The direction matters: the target /data/out clashes with an input /data/out/a.fas, while the
// target /data/out/b.fas does not clash with an input folder /data/out.
std::optional<fs::path> destination_clash(const fs::path& target, const Concatenation& data) {
    const fs::path destination = resolved(target);
    for (const auto& [key, file] : data.files) {
        const fs::path input = resolved(file->path);
        if (is_within(input, destination)) return file->path;
    }
    return std::nullopt;
}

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

// Either cache may be null, which leaves its set of names empty. The plan copies names and paths,
// but only points to the caches.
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
        // A marker without a translation is neither counted nor looked up in the caches, yet it is
        // already in the list handed to translation_of.
        if (!charset->translation) continue;
        ++plan.total;
        if (align_cache && is_aligned(*charset, alignment_skipped, *align_cache))
            plan.aligned.insert(charset->name);
        if (trim_cache && charset->trimmed && trim_cache->cached(charset->name))
            plan.trimmed.insert(charset->name);
    }
    plan.translation = translation_of(charsets);
    return plan;
}

// Sources are queued from most to least processed: trimmed, aligned, then the inputs. A marker in
// both sets is therefore offered by the trimmed cache first, and keeping this order matters to
// whatever OpChainGenes makes of repeated names.
GeneStream export_stream(const ExportPlan& plan, GeneFunction checker) {
    std::deque<std::function<GeneStream()>> open;
    if (plan.trim_cache && !plan.trimmed.empty())
        open.push_back(
            [cache = plan.trim_cache, names = plan.trimmed] { return cached_markers(*cache, names); });
    if (plan.align_cache && !plan.aligned.empty())
        open.push_back(
            [cache = plan.align_cache, names = plan.aligned] { return cached_markers(*cache, names); });
    for (const auto& path : plan.inputs)
        open.push_back([path] { return read_from_path(path); });
    auto stream =
        chained_streams(std::move(open))
            .pipe(OpChainGenes())
            .pipe(OpUpdateMetadata(plan.metas))
            .pipe(OpTranslateGenes(GeneTranslation(plan.translation.begin(), plan.translation.end())));
    // Last in the chain, so the checker sees each marker with its metadata and translation already
    // applied.
    if (checker) stream = stream.pipe(OpApplyToGene(std::move(checker)));
    return stream;
}

// Shared by the tally and both of its filters. The three vectors run in parallel, one entry per
// marker that entered.
struct WriteTally::State {
    std::vector<std::string> entered;    // exported names, in stream order
    std::vector<std::string> sanitized;  // the same as the writer's name cleaning leaves them
    std::vector<bool> left;              // per entered marker: reached the end of the filters
    int written = 0;

    // Writers may hold every marker before handing them on (NEXUS joins them first), so a
    // marker that leaves is found by its name, as given or as cleaned.
    void leave(const std::string& name) {
        // Markers already marked are skipped, so two of the same name are matched one after the
        // other. Example: A, B and C enter, then "B" and an unknown "X" leave. B is matched by
        // name, X is charged to A, and C remains as dropped. With nothing open the call changes
        // nothing.
        std::optional<std::size_t> first_open;
        for (std::size_t i = 0; i < entered.size(); ++i) {
            if (left[i]) continue;
            if (entered[i] == name || sanitized[i] == name) {
                left[i] = true;
                return;
            }
            if (!first_open) first_open = i;
        }
        // A name the writer made up otherwise: counted against the oldest marker still open.
        if (first_open) left[*first_open] = true;
    }
};

namespace {

// `stream` with `observe` called on every gene it hands out.
GeneStream observed(GeneStream stream, std::function<void(const GeneSeries&)> observe) {
    // The returned stream's function shares ownership of the source, which thus lives as long as
    // it is needed. The empty result at the end is passed on without being observed.
    auto source = std::make_shared<GeneStream>(std::move(stream));
    auto info = source->info();
    return GeneStream(
        [source, observe = std::move(observe)]() {
            auto gene = source->next();
            if (gene) observe(*gene);
            return gene;
        },
        std::move(info));
}

}  // namespace

// One filter goes in front of the writer's own and one behind them, so a marker lost in any of
// them has entered but not left. Filters must be in place before the tally is made to be measured.
// The lambdas hold the state themselves, not the tally.
WriteTally::WriteTally(FileWriter& writer)
    : writer_(writer), saved_(writer.filters), state_(std::make_shared<State>()) {
    auto state = state_;
    writer.filters.insert(writer.filters.begin(), [state](GeneStream stream) {
        return observed(std::move(stream), [state](const GeneSeries& gene) {
            state->entered.push_back(gene.name());
            state->sanitized.push_back(sanitize(gene.name()));
            state->left.push_back(false);
        });
    });
    writer.filters.push_back([state](GeneStream stream) {
        return observed(std::move(stream), [state](const GeneSeries& gene) {
            ++state->written;
            state->leave(gene.name());
        });
    });
}

// Puts back the filters saved at construction, so changes made to them in between are lost. The
// writer must outlive the tally.
WriteTally::~WriteTally() {
    writer_.filters = std::move(saved_);
}

int WriteTally::written() const {
    return state_->written;
}

// Meaningful only once the writer has drained the stream; before that, markers still under way
// would be listed too.
std::vector<std::string> WriteTally::dropped() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < state_->entered.size(); ++i)
        if (!state_->left[i]) names.push_back(state_->entered[i]);
    return names;
}

namespace {

void task(const ExportHooks& hooks, int step, int steps, const std::string& text) {
    if (hooks.task)
        hooks.task(step, steps, "Step " + std::to_string(step) + "/" + std::to_string(steps) + ": " + text);
}

}  // namespace

ExportResult run_export(const ExportPlan& plan, FileWriter& writer, const fs::path& target,
                        const ExportHooks& hooks) {
    if (hooks.update) hooks.update(0, 0, "Preparing for export...");
    // The export itself is the extra step: with two passes before and one after, it is step 3 of
    // 4.
    const int steps = 1 + static_cast<int>(hooks.before.size() + hooks.after.size());
    int step = 0;
    for (const auto& [text, pass] : hooks.before) {
        task(hooks, ++step, steps, text);
        pass();
    }

    // Export pass.
    task(hooks, ++step, steps, "Exporting sequences");
    // Beside the target, so the final move is a rename on one file system; removed on any
    // failure or cancel.
    StagedOutput staged(target, writer.type());
    print("Exporting files, please wait...");
    print("");
    print("Writing to temporary file: " + staged.path().string());
    print("");
    int counter = 1;
    const int total = plan.total;
    // Holds references to locals of this function, so the stream must be used up before it
    // returns. The check's result is not used; it can stop the run only by throwing, which passes
    // through the writer.
    auto checker = [&](const GeneSeries& gene) -> std::optional<GeneSeries> {
        const std::string text = "Exporting sequence " + std::to_string(counter) + "/" +
                                 std::to_string(total) + ": " + gene.name();
        if (hooks.update) hooks.update(counter, total, text);
        print(text);
        ++counter;
        if (hooks.check) hooks.check();
        return gene;
    };
    ExportResult result;
    result.target = target;
    try {
        {
            // The block ends the tally before the later passes run, so they find the writer with
            // its own filters. The results must be read inside it.
            WriteTally tally(writer);
            writer(export_stream(plan, checker), staged.path());
            result.seqs = tally.written();
            result.dropped = tally.dropped();
        }
        if (!result.dropped.empty()) print("");
        for (const auto& name : result.dropped)
            print("Marker '" + name + "' left out by the writer: nothing of it remained to write.");

        for (const auto& [text, pass] : hooks.after) {
            task(hooks, ++step, steps, text);
            pass();
        }

        // Save: nothing reaches the target before this point.
        if (hooks.clear_log) hooks.clear_log();
        print("Saving diagnostics...");
        print("Done exporting, moving results to " + target.string());
        // Last point at which a throwing check still leaves the target untouched.
        if (hooks.check) hooks.check();
        staged.commit();
    } catch (Error& error) {
        // The user never sees the hidden sibling's name, only the path they chose.
        error.replace_in_message(staged.path().string(), target.string());
        throw;
    }
    // Named a second time because clear_log may have run since the first message.
    for (const auto& name : result.dropped)
        print("Left out (nothing remained to write): " + name);
    return result;
}

}  // namespace loomset::gui::model
