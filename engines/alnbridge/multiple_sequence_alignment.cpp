/*
 * Carries out one MAFFT alignment, either in this process with run() or in a worker process with
 * launch(). run() cleans the input into "infile", checks that it looks like FASTA and hands
 * run_script a runner that turns each EngineCall into a child process; the outcome is "pre" in the
 * working directory. launch() starts a "mafft_run" job on a new temporary directory and learns the
 * strategy's name from the lines the job prints. Both set `results`, which fetch() and quick()
 * need before they can read "pre".
 */
#include "engines/alnbridge/multiple_sequence_alignment.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engines/alnbridge/mafft_script.h"
#include "engines/alnbridge/pushd.h"
#include "engines/runner/program_run.h"
#include "engines/runner/worker_program.h"

namespace loomset::engines::alnbridge {

namespace fs = std::filesystem;

namespace {

class StringSink : public OutputSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Forwards a child's printed lines to the output sink and remembers its "Strategy: " line.
class StrategyTap : public OutputSink {
public:
    // Text arrives in chunks of any size, so an unfinished line waits in pending_: "Strate"
    // followed by "gy: G-INS-i\n" still yields "G-INS-i". A later matching line replaces an
    // earlier one, and a last line without a line break is never examined.
    void write(std::string_view text) override {
        write_output(text);
        pending_.append(text);
        std::size_t eol;
        while ((eol = pending_.find('\n')) != std::string::npos) {
            std::string_view line(pending_.data(), eol);
            if (line.substr(0, 10) == "Strategy: ") strategy_ = std::string(line.substr(10));
            // `line` points into pending_, so the name has to be copied out before this erase.
            pending_.erase(0, eol + 1);
        }
    }
    const std::string& strategy() const { return strategy_; }

private:
    std::string pending_, strategy_;
};

// Copies `from` to `to` leaving out every carriage return.
void copy_without_cr(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw OSError("Cannot open " + from.string() + ": " + std::strerror(errno));
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) throw OSError("Cannot write " + to.string() + ": " + std::strerror(errno));
    std::string buf(1 << 16, '\0');
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        // The last read usually comes up short and sets the fail state, yet its bytes still count;
        // gcount() tells how many to write before the loop ends.
        std::size_t n = static_cast<std::size_t>(in.gcount());
        std::size_t start = 0;
        // Writes the stretches between carriage returns: for "A\r\nC" the loop writes "A" and sets
        // start to 2, and the write after it adds "\nC".
        for (std::size_t i = 0; i < n; ++i) {
            if (buf[i] == '\r') {
                out.write(buf.data() + start, static_cast<std::streamsize>(i - start));
                start = i + 1;
            }
        }
        out.write(buf.data() + start, static_cast<std::streamsize>(n - start));
    }
    if (in.bad()) throw OSError("Cannot read " + from.string());
    // Flushing here brings out write errors still hidden by buffering, such as a full disk, while
    // they can be thrown.
    if (!out.flush()) throw OSError("Cannot write " + to.string());
}

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw OSError("Cannot open " + path.string() + ": " + std::strerror(errno));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// MAFFT's programs take anything and "align" text that is not FASTA into an empty result,
// so the driver refuses such input itself, naming the file.
void check_fasta(const fs::path& infile, const fs::path& original) {
    std::ifstream in(infile, std::ios::binary);
    char c = 0;
    long line = 1;
    while (in.get(c) && std::isspace(static_cast<unsigned char>(c)))
        if (c == '\n') ++line;
    if (!in) throw ValueError("\"" + original.string() + "\" holds no sequences.");
    if (c != '>')
        throw ValueError("\"" + original.string() + "\" is not a FASTA file: line " + std::to_string(line) +
                         " does not start with \">\".");
}

class StderrSink : public OutputSink {
public:
    void write(std::string_view text) override { FdSink(2).write(text); }
};

}  // namespace

fs::path default_mafft_prefix() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MAFFT_BINARIES"); env && *env) return env;
    return "/usr/lib/mafft/lib/mafft";
}

MultipleSequenceAlignment::MultipleSequenceAlignment(fs::path file_) : file(std::move(file_)) {
    vars.update_from_params(params);
}

void MultipleSequenceAlignment::make_target() {
    owned_ = std::make_unique<TemporaryDirectory>("mafft_");
    target = owned_->path();
}

void MultipleSequenceAlignment::run() {
    // Repeated from the constructor because callers change `params` after construction, as quick()
    // does.
    vars.update_from_params(params);
    calls.clear();
    if (!target) make_target();
    const fs::path dir = *target;
    // Done before the directory change below, so a relative `file` still resolves against the
    // caller's directory.
    copy_without_cr(file, dir / "infile");
    check_fasta(dir / "infile", file);

    auto runner = [&](const EngineCall& call) -> std::string {
        // Recorded before the start, so a call that fails is also listed.
        calls.push_back(call.text());
        ProgramCall p;
        p.program = prefix / call.program;
        p.arguments = call.words();
        p.working_directory = dir;
        if (!call.input.empty()) p.input = dir / call.input;
        auto captured = std::make_shared<StringSink>();
        if (call.capture)
            p.output = StreamTarget::to_sink(captured);
        else if (!call.output.empty())
            p.output = StreamTarget::file(dir / call.output);
        else
            p.output = StreamTarget::discard();
        p.error = StreamTarget::to_sink(log);  // the programs' standard error is appended to the log
        run_program_checked(p, check);
        // Empty unless the call asked for capture, since otherwise nothing is connected to this
        // sink.
        return captured->text();
    };
    pushd in_target(dir);
    strategy = run_script(vars, dir.generic_string(), runner);
    std::ifstream pre(dir / "pre", std::ios::binary);
    // get() returns end-of-file for a missing or empty "pre", so this one test covers those cases
    // as well as text that is not FASTA.
    if (pre.get() != '>') throw MafftError("MAFFT wrote no alignment for \"" + file.string() + "\".");
    results = dir;
}

void MultipleSequenceAlignment::fetch(const fs::path& destination) const {
    if (!results) throw MafftError("No results to fetch.");
    std::error_code ec;
    fs::copy_file(*results / "pre", destination, fs::copy_options::overwrite_existing, ec);
    if (ec) throw OSError("Cannot copy the alignment to " + destination.string() + ": " + ec.message());
}

void MultipleSequenceAlignment::launch() {
    params.validate();
    // Cleared first so that a failed launch leaves no earlier results to fetch.
    results.reset();
    make_target();
    auto tap = std::make_shared<StrategyTap>();
    // Of `params`, just the strategy and adjustdirection travel as job arguments; `prefix` travels
    // as MAFFT_BINARIES, which default_mafft_prefix() reads.
    ProgramExit exit = run_worker_job("mafft_run",
                                      {file.string(), target->string(), params.general.strategy,
                                       std::to_string(params.general.adjustdirection)},
                                      log, {{"MAFFT_BINARIES", prefix.string()}}, check, tap);
    if (!exit.ok()) throw MafftError("MAFFT internal error, please check logs.");
    strategy = tap->strategy();
    results = target;
}

void quick(const QuickArguments& arguments, const std::string& strategy) {
    MultipleSequenceAlignment job(arguments.input);
    job.params.general.strategy = strategy;
    // With both flags set, adjustdirection wins.
    if (arguments.adjustdirection)
        job.params.general.adjustdirection = 1;
    else if (arguments.adjustdirectionaccurately)
        job.params.general.adjustdirection = 2;
    if (arguments.save) {
        job.launch();
        // Opened after launch() has succeeded, so a failed alignment leaves an existing file
        // untouched.
        std::ofstream out(*arguments.save, std::ios::binary | std::ios::trunc);
        if (!out) throw OSError("Cannot write " + arguments.save->string() + ": " + std::strerror(errno));
        out << read_whole(*job.results / "pre") << '\n';
        if (!out.flush()) throw OSError("Cannot write " + arguments.save->string());
        return;
    }
    {
        // StrategyTap passes the job's lines to write_output, so the redirect must cover launch()
        // and end with this block, before the alignment is printed.
        Redirect notes(std::make_shared<StderrSink>());
        job.launch();
    }
    write_output(read_whole(*job.results / "pre") + "\n");
}

}  // namespace loomset::engines::alnbridge
