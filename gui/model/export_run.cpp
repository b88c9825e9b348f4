#include "gui/model/export_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "gui/model/codon_choices.h"
#include "gui/model/diagnoser.h"
#include "library/files/zip_path.h"
#include "library/model/sanitize.h"
#include "library/operators/operators.h"
#include "library/stats/general_info.h"
#include "library/util/error.h"
#include "library/util/ordered_pool.h"
#include "library/util/output.h"
#include "library/util/temporary_directory.h"
#include "library/writers/file_writer.h"
#include "library/writers/staged_output.h"
#include "library/writers/writer_registry.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

struct WriteTally::State {
    std::vector<std::string> entered;    // exported names, in stream order
    std::vector<std::string> sanitized;  // the same as the writer's name cleaning leaves them
    std::vector<bool> left;              // per entered marker: reached the end of the filters
    int written = 0;

    // Writers may hold every marker before handing them on (NEXUS joins them first), so a
    // marker that leaves is found by its name, as given or as cleaned.
    void leave(const std::string& name) {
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

WriteTally::~WriteTally() {
    writer_.filters = std::move(saved_);
}

int WriteTally::written() const {
    return state_->written;
}

std::vector<std::string> WriteTally::dropped() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < state_->entered.size(); ++i)
        if (!state_->left[i]) names.push_back(state_->entered[i]);
    return names;
}

namespace {

std::string percent_text(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// The sequences of a FASTA file: enough to tell whether a tree can be made from it.
std::size_t fasta_records(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t records = 0;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '>') ++records;
    return records;
}

// The files of a folder, by name.
std::vector<fs::path> listed(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The runs and their shared state: the log, the progress count and the samples to leave out.
class ExportRun {
public:
    ExportRun(const ExportPlan& plan, FileWriter& writer, const fs::path& target, const ExportHooks& hooks,
              const ExportExtras& extras)
        : plan_(plan), writer_(writer), target_(target), hooks_(hooks), extras_(extras) {
        steps_ = 1 + (extras_.exclusion_on() ? 1 : 0) + (extras_.trees() ? 2 : 0);
        total_ = plan_.total;
    }

    ExportResult operator()() {
        if (hooks_.update) hooks_.update(0, 0, "Preparing for export...");
        if (extras_.exclusion_on()) {
            task("Excluding samples");
            exclude_samples();
        }
        task("Exporting sequences");
        // With trees a single file becomes a folder that holds it beside the trees.
        const bool folder = extras_.trees() && writer_.type() == FileType::File;
        // Beside the target, so the final move is a rename on one file system; removed on any
        // failure or cancel.
        StagedOutput staged(target_, folder ? FileType::Directory : writer_.type());
        const fs::path output =
            folder ? staged.path() /
                         (extras_.basename + std::string(get_extension(FileType::File, writer_.format())))
                   : staged.path();
        ExportResult result;
        result.target = target_;
        try {
            export_pass(output, staged.path(), result);
            if (extras_.trees()) {
                TemporaryDirectory prep("concat_phylo_prep_");
                TemporaryDirectory calc("concat_phylo_calc_");
                task("Phylogeny preparation");
                prepare_trees(prep.path());
                task("Phylogeny calculation");
                result.trees = calculate_trees(prep.path(), calc.path());
                place_trees(calc.path(), staged.path());
            }
            // Save: nothing reaches the target before this point.
            if (hooks_.clear_log) hooks_.clear_log();
            print("Saving diagnostics...");
            print("Done exporting, moving results to " + target_.string());
            check();
            staged.commit();
        } catch (Error& error) {
            // The user never sees the hidden sibling's name, only the path they chose.
            error.replace_in_message(staged.path().string(), target_.string());
            throw;
        }
        for (const auto& name : result.dropped)
            print("Left out (nothing remained to write): " + name);
        // After the last clear of the log, so it is there when the user reads it at the end.
        if (const auto warning = trim_warning(plan_.trimmed_subsets); !warning.empty())
            print("Warning: " + warning);
        return result;
    }

private:
    void task(const std::string& text) {
        ++step_;
        if (hooks_.task)
            hooks_.task(step_, steps_,
                        "Step " + std::to_string(step_) + "/" + std::to_string(steps_) + ": " + text);
    }

    void check() const {
        if (hooks_.check) hooks_.check();
    }

    // Reports each marker of a pass and checks for a cancel.
    GeneFunction checker() {
        return [this](const GeneSeries& gene) -> std::optional<GeneSeries> {
            const std::string text = "Exporting sequence " + std::to_string(counter_) + "/" +
                                     std::to_string(total_) + ": " + gene.name();
            if (hooks_.update) hooks_.update(counter_, total_, text);
            print(text);
            ++counter_;
            check();
            return gene;
        };
    }

    void exclude_samples() {
        const auto& params = extras_.exclusion;
        print("Excluding samples...");
        print(std::string("- by site: ") + (params.by_site ? "True" : "False") + " " +
              percent_text(params.maximum_missing_sites));
        print(std::string("- by marker: ") + (params.by_marker ? "True" : "False") + " " +
              percent_text(params.maximum_missing_markers));
        print("");
        auto counter = std::make_shared<OpCountMissing>();
        auto stream =
            export_stream(plan_, StreamTaps{checker(), nullptr, {}}).pipe(std::shared_ptr<Operator>(counter));
        while (stream.next()) {
        }
        if (params.by_site) excluded_.merge(counter->exclude_by_site(params.maximum_missing_sites / 100.0));
        if (params.by_marker)
            excluded_.merge(counter->exclude_by_marker(params.maximum_missing_markers / 100.0));
        print("Excluded samples:");
        for (const auto& sample : excluded_)
            print("- " + taxon_text(sample));
        print("");
    }

    void export_pass(const fs::path& output, const fs::path& staged, ExportResult& result) {
        print("Exporting files, please wait...");
        print("");
        print("Writing to temporary file: " + staged.string());
        print("");
        counter_ = 1;
        // The diagnoser's filters ride on this pass only; the writer keeps its own list after.
        const auto own_filters = writer_.filters;
        struct Restore {
            FileWriter& writer;
            std::vector<FileWriter::Filter> filters;
            ~Restore() { writer.filters = std::move(filters); }
        } restore{writer_, own_filters};
        if (extras_.diagnoser) extras_.diagnoser->modify_writer_filters(writer_);
        {
            WriteTally tally(writer_);
            writer_(export_stream(plan_, StreamTaps{checker(), extras_.diagnoser, excluded_}), output);
            result.seqs = tally.written();
            result.dropped = tally.dropped();
        }
        if (!result.dropped.empty()) print("");
        for (const auto& name : result.dropped)
            print("Marker '" + name + "' left out by the writer: nothing of it remained to write.");
        markers_ = result.seqs;
    }

    void prepare_trees(const fs::path& prep) {
        total_ = markers_ * ((extras_.tree_concat ? 1 : 0) + (extras_.tree_markers ? 1 : 0));
        counter_ = 0;
        if (extras_.tree_concat) prepare_fasta(prep / "concat", FileType::File, "concatenated");
        if (extras_.tree_markers) prepare_fasta(prep / "all", FileType::Directory, "individual");
    }

    // The kept samples of every marker as plain FASTA, the writer's defaults: one file or one per
    // marker.
    void prepare_fasta(const fs::path& out, FileType type, const std::string& kind) {
        print("");
        print("Preparing for " + kind + " phylogeny, please wait...");
        print("");
        print("Writing to temporary file: " + out.string());
        print("");
        auto fasta = get_writer(type, FileFormat::Fasta);
        (*fasta)(export_stream(plan_, StreamTaps{checker(), nullptr, excluded_}), out);
    }

    // One tree, unless the alignment is too small for one (named in `log`). True when made.
    bool tree(const fs::path& source, const fs::path& output, const std::string& name,
              const std::shared_ptr<OutputSink>& log) {
        if (fasta_records(source) < 3) {
            log->write(name + ": fewer than three sequences, no tree calculated.\n");
            return false;
        }
        if (!extras_.fasttree) throw InternalError("no tree program was given to the export");
        extras_.fasttree(source, output, log);
        return true;
    }

    int calculate_trees(const fs::path& prep, const fs::path& calc) {
        // Both trees would be placed under one name, and one would replace the other: refused
        // before any tree is calculated.
        if (extras_.tree_concat && extras_.tree_markers) {
            for (const auto& file : listed(prep / "all")) {
                if (file.stem().string() == extras_.basename)
                    throw ValueError("The marker '" + extras_.basename +
                                     "' has the name of the export: its tree and the concatenated tree would "
                                     "both be '" +
                                     extras_.basename + ".tre'. Please choose another name for the export.");
            }
        }
        int trees = 0;
        if (extras_.tree_concat) {
            print("");
            print("Calculating concatenated phylogeny...");
            print("");
            // Alone: it is the largest, and FastTree is given the machine for it.
            if (tree(prep / "concat", calc / "concat", "Concatenated alignment", live_)) {
                check();
                ++trees;
            }
        }
        if (extras_.tree_markers) {
            fs::create_directory(calc / "all");
            const auto files = listed(prep / "all");
            const bool serial = extras_.jobs <= 1 || files.size() <= 1;
            const auto announce = [&](std::size_t i) {
                if (hooks_.clear_log) hooks_.clear_log();
                print("");
                print("Calculating phylogeny for " + files[i].stem().string() + "...");
                print("");
            };
            struct Made {
                bool tree = false;
                std::string log;  // with several jobs, printed whole when the marker is delivered
            };
            ordered_pool<Made>(
                files.size(), serial ? 1 : extras_.jobs,
                [&](std::size_t i) {
                    const std::string stem = files[i].stem().string();
                    const fs::path output = calc / "all" / (stem + ".tre");
                    if (serial) {
                        announce(i);
                        return Made{tree(files[i], output, stem, live_), {}};
                    }
                    const auto log = std::make_shared<BufferedOutput>();
                    const bool made = tree(files[i], output, stem, log);
                    return Made{made, log->take()};
                },
                [&](std::size_t i, Made&& made) {
                    if (!serial) {
                        announce(i);
                        write_output(made.log);
                    }
                    if (made.tree) {
                        check();
                        ++trees;
                    }
                },
                serial ? std::function<void()>() : hooks_.check,
                serial ? std::function<void()>() : extras_.stop);
        }
        return trees;
    }

    // The trees go into the staged output, so they reach the target with the data in one move.
    void place_trees(const fs::path& calc, const fs::path& staged) {
        std::vector<std::pair<fs::path, std::string>> trees;  // file, name at the destination
        if (fs::exists(calc / "concat")) trees.emplace_back(calc / "concat", extras_.basename + ".tre");
        if (fs::is_directory(calc / "all"))
            for (const auto& file : listed(calc / "all"))
                trees.emplace_back(file, file.filename().string());
        if (writer_.type() == FileType::ZipArchive) {
            auto archive = ZipArchive::open(staged, ZipArchive::Mode::Append);
            for (const auto& [file, name] : trees) {
                std::ifstream in(file, std::ios::binary);
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                auto member = archive->create_entry(name);
                member->write(text);
                member->close();
            }
            archive->close();
            return;
        }
        for (const auto& [file, name] : trees)
            fs::rename(file, staged / name);
    }

    const ExportPlan& plan_;
    FileWriter& writer_;
    const fs::path& target_;
    const ExportHooks& hooks_;
    const ExportExtras& extras_;
    int steps_ = 1;
    int step_ = 0;
    int counter_ = 1;
    int total_ = 0;
    int markers_ = 0;
    SampleKeySet excluded_;
    std::shared_ptr<OutputSink> live_ = std::make_shared<LiveOutput>();
};

}  // namespace

ExportResult run_export(const ExportPlan& plan, FileWriter& writer, const fs::path& target,
                        const ExportHooks& hooks, const ExportExtras& extras) {
    return ExportRun(plan, writer, target, hooks, extras)();
}

}  // namespace loomset::gui::model
