#pragma once
// One MAFFT alignment job: the input FASTA file, the working directory, the parameters and
// the script's variables, the log for the engine's messages, and the result file "pre".
// Not thread-safe: run() changes the process's working directory. In the program it runs in
// a child process (loomset-worker), one alignment per process.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/alnbridge/mafft_params.h"
#include "library/util/error.h"
#include "library/util/output.h"
#include "library/util/temporary_directory.h"

namespace loomset::engines::alnbridge {

LOOMSET_ERROR_KIND(MafftError, Error);

// Folder of MAFFT's programs: MAFFT_BINARIES when set (as MAFFT's own script does), else
// Debian's /usr/lib/mafft/lib/mafft.
std::filesystem::path default_mafft_prefix();

class MultipleSequenceAlignment {
public:
    explicit MultipleSequenceAlignment(std::filesystem::path file);

    std::filesystem::path file;
    std::optional<std::filesystem::path> target;   // working directory
    std::optional<std::filesystem::path> results;  // holds "pre" after a finished run
    std::shared_ptr<OutputSink> log;               // engine messages; absent: left alone
    MafftParams params;
    MafftVars vars;
    std::string strategy;  // the applied strategy's name after a run
    std::filesystem::path prefix = default_mafft_prefix();
    std::function<void()> check;     // called while engine programs run; may throw to cancel
    std::vector<std::string> calls;  // effective engine calls of the last run, one line each

    // Aligns in this process; afterwards `results` is the working directory holding "pre".
    void run();
    // Copies "pre" of `results` byte for byte to `destination` (replaced).
    void fetch(const std::filesystem::path& destination) const;
    // Makes a temporary working directory and runs run() in a child process.
    void launch();

private:
    void make_target();
    std::unique_ptr<TemporaryDirectory> owned_;  // the temporary working directory, if made here
};

// Arguments of the console entry.
struct QuickArguments {
    std::filesystem::path input;
    std::optional<std::filesystem::path> save;
    bool adjustdirection = false;
    bool adjustdirectionaccurately = false;
};

// Aligns `arguments.input` with launch() and prints "pre" and a line break to `save`
// (replaced) or, when absent, to the output sink; in that case what the run itself prints
// goes to standard error, so the output sink receives the alignment alone.
void quick(const QuickArguments& arguments, const std::string& strategy = "auto");
inline void fftns1(const QuickArguments& arguments) {
    quick(arguments, "fftns1");
}
inline void ginsi(const QuickArguments& arguments) {
    quick(arguments, "ginsi");
}

}  // namespace loomset::engines::alnbridge
