#pragma once
// One FastTree job: an alignment file, the parameter tree, extra engine words, where the tree
// goes and a log for the engine's messages. The engine is Debian's fasttree, run as a child
// process: the tree (its standard output) to the tree file, its messages to the log.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/treebridge/fasttree_params.h"
#include "library/util/error.h"
#include "library/util/output.h"
#include "library/util/temporary_directory.h"

namespace loomset::engines::treebridge {

LOOMSET_ERROR_KIND(FastTreeError, Error);

// FastTree's program: LOOMSET_FASTTREE when set, else /usr/bin/fasttree.
std::filesystem::path default_fasttree_program();

class PhylogenyApproximation {
public:
    explicit PhylogenyApproximation(std::string file);

    std::string file;
    std::optional<std::filesystem::path> target;   // a directory for launch(), or the caller's
    std::optional<std::filesystem::path> results;  // `target` after a successful run
    std::shared_ptr<OutputSink> log;               // engine messages; absent: left alone
    FastTreeParams param;
    std::vector<std::string> args;                   // extra engine words, after the mapped options
    std::optional<std::filesystem::path> tree_file;  // the caller's own tree file, if any
    std::filesystem::path program = default_fasttree_program();
    std::function<void()> check;       // called while the engine runs; may throw to cancel
    std::vector<std::string> command;  // the engine's words of the last run

    // Computes the tree in this process's child engine; the tree file is written afresh.
    void run();
    // A temporary directory ("fasttree_") becomes the target; run() runs in a child process.
    void launch();
    // The tree file: the caller's own, else "tree" inside `target`; absent without either.
    std::optional<std::filesystem::path> fetch() const;

private:
    std::unique_ptr<TemporaryDirectory> owned_;
};

// Makes a job for `input` with `args`, launches it and prints the tree and a line break to
// `save` (replaced) or, when absent, to the output sink.
void quick(const std::string& input, const std::optional<std::filesystem::path>& save,
           const std::vector<std::string>& args = {});
// FastTree's own command line: runs the engine with these words, its standard streams those
// of this process; returns its exit code (128 + signal when killed).
int raw(const std::vector<std::string>& arguments);

}  // namespace loomset::engines::treebridge
