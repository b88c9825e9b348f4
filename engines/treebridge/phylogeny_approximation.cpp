/*
 * Builds a tree from an alignment by running the external program, either directly or through a
 * worker process. run assembles the command and sends the program's output to the path that fetch
 * gives; launch first sets up a temporary target, then passes the file, tree path and settings to
 * the worker as words. quick wraps launch and delivers the tree text, while raw passes arguments
 * straight through.
 */
#include "engines/treebridge/phylogeny_approximation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engines/runner/program_run.h"
#include "engines/runner/worker_program.h"

namespace loomset::engines::treebridge {

namespace fs = std::filesystem;

fs::path default_fasttree_program() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("LOOMSET_FASTTREE"); env && *env) return env;
    return "/usr/bin/fasttree";
}

PhylogenyApproximation::PhylogenyApproximation(std::string file_) : file(std::move(file_)) {}

std::optional<fs::path> PhylogenyApproximation::fetch() const {
    // An explicit tree file wins over the target directory.
    if (tree_file) return tree_file;
    if (target) return *target / "tree";
    return std::nullopt;
}

void PhylogenyApproximation::run() {
    auto tree = fetch();
    if (!tree) throw ValueError("No tree file: set the target or the tree file first.");
    FastTreeOptions options = fasttree_options(param);
    if (!options.note.empty()) {
        std::string line = options.note + "\n";
        if (log)
            log->write(line);
        else
            FdSink(2).write(line);
    }
    command = options.words;
    // Extra arguments follow the generated options, and the alignment file must come last.
    command.insert(command.end(), args.begin(), args.end());
    command.push_back(file);
    ProgramCall call;
    call.program = program;
    call.arguments = command;
    call.output = StreamTarget::file(*tree);
    call.error = StreamTarget::to_sink(log);
    run_program_checked(call, check);
    results = target;
}

void PhylogenyApproximation::launch() {
    // Cleared first, so a failed launch does not leave an earlier result in place.
    results.reset();
    owned_ = std::make_unique<TemporaryDirectory>("fasttree_");
    // Must be set before fetch is dereferenced below, which would otherwise be empty when no tree
    // file is given.
    target = owned_->path();
    std::vector<std::string> words = {file, fetch()->string()};
    auto p = param.to_words();
    words.insert(words.end(), p.begin(), p.end());
    // Marks where the settings end and the extra arguments begin.
    words.emplace_back("--");
    words.insert(words.end(), args.begin(), args.end());
    ProgramExit exit =
        run_worker_job("fasttree_run", words, log, {{"LOOMSET_FASTTREE", program.string()}}, check);
    if (!exit.ok()) throw FastTreeError("FastTree internal error, please check logs.");
    results = target;
}

void quick(const std::string& input, const std::optional<fs::path>& save,
           const std::vector<std::string>& args) {
    PhylogenyApproximation job(input);
    job.args = args;
    job.launch();
    std::ifstream in(*job.fetch(), std::ios::binary);
    std::string tree(std::istreambuf_iterator<char>(in), {});
    if (save) {
        std::ofstream out(*save, std::ios::binary | std::ios::trunc);
        if (!out) throw OSError("Cannot write " + save->string() + ": " + std::strerror(errno));
        out << tree << '\n';
        // Buffered data may fail to reach the disk only now, so the flush is checked too.
        if (!out.flush()) throw OSError("Cannot write " + save->string());
    } else {
        write_output(tree + "\n");
    }
}

int raw(const std::vector<std::string>& arguments) {
    ProgramCall call;
    call.program = default_fasttree_program();
    call.arguments = arguments;
    call.inherit_input = true;
    call.output = StreamTarget::inherit();
    call.error = StreamTarget::inherit();
    ProgramExit exit = run_program(call);
    // Follows the shell convention: an end by signal 9 returns 137.
    return exit.signal ? 128 + exit.signal : exit.code;
}

}  // namespace loomset::engines::treebridge
