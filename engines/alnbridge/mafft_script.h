#pragma once
// The part of MAFFT's driver script that the driver plays: from the working variables to the
// sequence of engine program calls, their options and files, and the strategy's name.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engines/alnbridge/engine_options.h"
#include "engines/alnbridge/mafft_params.h"

namespace loomset::engines::alnbridge {

// One call of an engine program, with file names relative to the working directory.
struct EngineCall {
    std::string program;  // "tbfast", ...
    EngineOptions options;
    std::optional<EngineOptions> pair;  // tbfast's pairwise stage, passed between "_" markers
    std::string input;                  // read on standard input ("" none)
    std::string output;                 // standard output written afresh to this file ("" discarded)
    bool capture = false;               // standard output returned to the script instead

    // The program's command-line words after its name.
    std::vector<std::string> words() const;
    // The call as one line: "tbfast _ -u 0.0 ... _ -+ 16 ... < infile > pre".
    std::string text() const;
};

// Runs one call in the working directory; returns its standard output when `capture` is set.
using EngineRunner = std::function<std::string(const EngineCall&)>;

// Sequence counts read from countlen's report ("3 x 15 - 14 d ...").
struct SequenceSize {
    long count = 0;
    long longest = 0;
};
SequenceSize parse_countlen(const std::string& report);

// Runs the script in the current working directory (which holds "infile"), leaving the
// alignment in "pre". Prints the closing "Strategy:", "Explanation:", "Performance:" and
// "Results:" lines (`directory` is the last one's value) and returns the strategy's name.
std::string run_script(MafftVars& vars, const std::string& directory, const EngineRunner& run);

// The iteration limit of a parallelisation strategy (254 or 16).
int iteration_limit(const std::string& parallelizationstrategy);
// The strategy's name from the final variables ("G-INS-i", "FFT-NS-1").
std::string strategy_name(const MafftVars& vars);

}  // namespace loomset::engines::alnbridge
