/*
 * Chooses the markers still to be trimmed, streams them out of the align cache and the input
 * files, and leaves one trimmed file per marker in the trim cache. A request is built first from
 * the model, and run_trim then works from that request. Inside the run, pool threads take turns
 * reading the single input stream, trim in parallel and write under temporary names. Delivery then
 * renames each file, registers its marker and prints its log in marker order. A marker is added to
 * the cache only after its file is complete, and the cleanup on errors relies on that.
 */
#include "gui/model/trim_run.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "engines/trim_operators/trim_operators.h"
#include "gui/model/gene_sources.h"
#include "library/files/file_types.h"
#include "library/operators/operators.h"
#include "library/readers/readers.h"
#include "library/util/ordered_pool.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"

namespace loomset::gui::model {

namespace {

namespace fs = std::filesystem;

// Stops at the first row with text. A gene without a series, without rows or with only empty rows
// gives false, while a row holding nothing but gap characters still counts as text.
bool has_characters(const GeneSeries& gene) {
    if (!gene.series) return false;
    for (std::size_t row = 0; row < gene.series->size(); ++row)
        if (auto text = gene.series->sequence(row); text && !text->empty()) return true;
    return false;
}

// run_trim finds a written file again as the gene's name plus ".fas", so a change of type or
// format here has to be matched there, both in the rename and in the cleanup.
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

// A marker trimmed on a pool thread: its log, and whether its file waits under pending_name().
struct TrimmedMarker {
    std::string name;
    std::string log;
    bool written = false;
};

// A marker's failure with what it printed before, so that the log still shows it.
struct MarkerFailed {
    std::string log;
    std::exception_ptr error;
};

// The item number keeps threads that write at the same time apart: item 3 writes "trimming-3.fas",
// whatever its marker is called.
std::string pending_name(std::size_t item) {
    return "trimming-" + std::to_string(item);
}

// Lets the items of a pool through one section in item order (each item once); stop() or an
// item leaving its section without pass() (a broken stream) lets no one in any more.
class InOrder {
public:
    struct Stopped {};

    class Turn {
    public:
        // A stop wins even over the item whose turn has come. When this throws, the destructor
        // does not run, since the object was never constructed.
        Turn(InOrder& order, std::size_t item) : order_(order) {
            std::unique_lock lock(order_.mutex_);
            order_.changed_.wait(lock, [&] { return order_.next_ == item || order_.stopped_; });
            if (order_.stopped_) throw Stopped{};
        }
        // Leaving without pass() means next_ will not advance, so later items would wait forever
        // unless they are stopped here.
        ~Turn() {
            if (!passed_) order_.stop();
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        // Wakes every waiter because each waits for its own number; waking a single one could pick
        // a thread whose turn has not come.
        void pass() {
            passed_ = true;
            std::lock_guard lock(order_.mutex_);
            ++order_.next_;
            order_.changed_.notify_all();
        }

    private:
        InOrder& order_;
        bool passed_ = false;
    };

    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;
    bool stopped_ = false;
};

}  // namespace

TrimRequest trim_request(const Concatenation& data, const MarkerCache& trim_cache,
                         const std::function<bool(const Charset&)>& aligned, const MarkerCache* align_cache,
                         std::string method, OptionDict options) {
    TrimRequest request;
    request.align_cache = align_cache;
    request.already_cached = trim_cache.charsets_cached().size();
    request.method = std::move(method);
    request.options = std::move(options);
    for (const auto& [path, file] : data.files) {
        bool read = false;
        for (const auto& [name, charset] : file->charsets) {
            // Left out are markers not marked for trimming, deleted ones (no translation) and
            // those without samples.
            if (!charset->trimmed || !charset->translation || charset->samples_len() == 0) continue;
            // A name met in an earlier file is not requested twice. If files A and B both hold
            // marker X, only A is listed for it, and B is listed only if it adds another marker
            // that has to be read.
            if (trim_cache.cached(charset->name) || request.markers.contains(charset->name)) continue;
            request.markers.insert(charset->name);
            if (align_cache && aligned && aligned(*charset))
                request.aligned.insert(charset->name);
            else
                read = true;
        }
        if (read) request.files.push_back(file->path);
    }
    return request;
}

// The align cache is captured as a pointer, so it must outlive the returned stream; paths and
// names are copied.
GeneStream trim_input(const TrimRequest& request) {
    std::deque<std::function<GeneStream()>> open;
    // Opened first because the first gene of a name wins: a file listed for one marker may also
    // hold the unaligned form of another that was taken from the cache.
    if (request.align_cache && !request.aligned.empty()) {
        open.push_back([cache = request.align_cache, aligned = request.aligned] {
            return cached_markers(*cache, aligned);
        });
    }
    for (const auto& path : request.files)
        open.push_back([path] { return read_from_path(path); });
    // The listed files can hold markers that were not requested, and these are dropped here.
    const GeneNameSet markers(request.markers.begin(), request.markers.end());
    return chained_streams(std::move(open)).pipe(OpChainGenes()).pipe(OpFilterGenes(markers));
}

std::size_t write_trimmed(GeneStream stream, MarkerCache& cache, const std::function<void()>& check) {
    std::size_t written = 0;
    try {
        while (true) {
            if (check) check();
            auto gene = stream.next();
            if (!gene) break;
            // Copied before the gene is renamed to its key and moved away, as the cache is told
            // the name as read.
            const std::string name = gene->name();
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
            cache.add(name);
            ++written;
        }
    } catch (...) {
        cache.remove_partial();
        throw;
    }
    return written;
}

// The method and its options are resolved before anything is printed or written, so a bad map or
// an unknown method throws without any cleanup being needed.
std::size_t run_trim(const TrimRequest& request, MarkerCache& cache, const std::function<void()>& check,
                     const TrimProgress& update) {
    std::string title;
    // A fresh operator per marker: none keeps anything of one marker for the next, and the
    // markers are trimmed on several threads at once.
    std::function<std::unique_ptr<Operator>()> make_op;
    std::optional<engines::ParewiseOptions> parewise;
    if (request.method == kMethodGblocks) {
        title = "Colsieve";
        make_op = [options = gblocks_options_from_dict(request.options)] {
            return std::make_unique<engines::OpTrimGblocks>(options);
        };
    } else if (request.method == kMethodParewise) {
        title = "Parewise";
        parewise = parewise_options_from_dict(request.options);
    } else {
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
    std::size_t trimmed = 0;
    try {
        GeneStream input = trim_input(request);
        // Like the stream and the Parewise options, this is touched only by the item holding the
        // turn, so it needs no lock of its own.
        bool ended = false;
        InOrder turns;
        const auto work = [&](std::size_t item) -> TrimmedMarker {
            TrimmedMarker marker;
            try {
                // Destroyed before the catch below runs, so capturing is over when the log is
                // moved into the failure.
                CaptureOutput capture(marker.log);
                std::optional<GeneSeries> gene;
                std::unique_ptr<Operator> op;
                {
                    // The stream is single-pass and lazy: one marker read at a time, in order.
                    InOrder::Turn turn(turns, item);
                    // The stream may give fewer genes than were requested. With 5 markers and 3
                    // genes, items 3 and 4 come back unwritten, and next() is not called again
                    // after the end.
                    if (!ended) gene = input.next();
                    ended = !gene;
                    if (gene && parewise) {
                        // Without a gap definition the first marker's sequence type decides for all.
                        if (parewise->gap_characters.empty())
                            if (auto gaps = engines::default_gap_characters(*gene))
                                parewise->gap_characters = *gaps;
                        // Built before the turn passes, because a later item may still fill in the
                        // gap characters if this one found none.
                        op = std::make_unique<engines::OpTrimParewise>(*parewise);
                    } else if (gene) {
                        op = make_op();
                    }
                    // Passing here lets the next item read while this one trims; holding the turn
                    // longer would make the trimming serial.
                    turn.pass();
                }
                if (!gene) return marker;
                marker.name = gene->name();
                auto result = op->call(*gene);
                gene.reset();
                if (!result) return marker;
                if (!has_characters(*result)) {
                    print(marker.name + ": every column was rejected, nothing is left to write");
                    print("");
                    throw EmptyTrimError(
                        "Trimming left nothing of marker '" + marker.name +
                        "': every column was rejected. Leave it untrimmed or relax the options.");
                }
                // Under a name of its own until delivered: keys are given in marker order.
                result->set_name(pending_name(item));
                (*cache_writer())(GeneStream(std::vector<GeneSeries>{std::move(*result)}), cache.directory());
                marker.written = true;
            } catch (...) {
                // The original exception is kept with its type, including a Stopped thrown while
                // waiting for a turn.
                throw MarkerFailed{std::move(marker.log), std::current_exception()};
            }
            return marker;
        };
        const auto deliver = [&](std::size_t item, TrimmedMarker&& marker) {
            write_output(marker.log);
            // The log is printed even for a marker that produced no file, but such a marker is
            // neither cached nor counted.
            if (!marker.written) return;
            // Files are named by key: a marker's name may hold "/" or ".." or differ from
            // another only in case.
            const auto pending = cache.directory() / (pending_name(item) + ".fas");
            const auto file = cache.path(marker.name);
            std::error_code ec;
            fs::rename(pending, file, ec);
            if (ec) throw OSError(ec.message() + ": '" + file.string() + "'");
            cache.add(marker.name);
            ++trimmed;
        };
        try {
            // The last argument releases workers that are waiting for their turn, which would
            // otherwise block when the pool stops early.
            ordered_pool<TrimmedMarker>(request.markers.size(), request.jobs, work, deliver, check,
                                        [&] { turns.stop(); });
        } catch (const MarkerFailed& failed) {
            write_output(failed.log);
            std::rethrow_exception(failed.error);
        }
    } catch (...) {
        cache.remove_partial();
        // Covers every item, since threads may have finished files beyond the one that failed: if
        // item 2 fails, "trimming-3.fas" may already exist. Delivered files were renamed and stay,
        // and errors on removal are ignored so that the first error is the one passed on.
        for (std::size_t item = 0; item < request.markers.size(); ++item) {
            std::error_code ec;
            fs::remove(cache.directory() / (pending_name(item) + ".fas"), ec);
        }
        throw;
    }
    print("Completed site trimming!");
    print("");
    if (update) update(1, 1, "Done");
    return trimmed;
}

}  // namespace loomset::gui::model
