/*
 * Runs the two engines from the console, turning words into an engine call and exceptions into an
 * exit code. The MAFFT entry checks a small option set of its own and passes on a QuickArguments
 * and a strategy; the FastTree entry hands its words over untouched. Both rely on the caller
 * having installed the cancel handlers first, since the exit code for a cancelled run depends on
 * the request those handlers record.
 */
#include "app/loomset-worker/console.h"

#include <cstdio>
#include <iostream>

#include "engines/alnbridge/multiple_sequence_alignment.h"
#include "engines/runner/program_run.h"
#include "engines/treebridge/phylogeny_approximation.h"
#include "library/util/error.h"

namespace loomset::worker {

const char* const kUsage =
    "Usage:\n"
    "  loomset-worker mafft [--strategy auto|fftns1|ginsi]\n"
    "                       [--adjustdirection | --adjustdirectionaccurately] INPUT [--save OUTPUT]\n"
    "      Aligns the FASTA file INPUT with MAFFT (strategy auto by default) and writes the\n"
    "      aligned FASTA to OUTPUT, or to standard output; MAFFT's messages and the strategy\n"
    "      report go to standard error.\n"
    "  loomset-worker fasttree ARGS...\n"
    "      Runs FastTree with its own command line ARGS (try: loomset-worker fasttree -expert).\n"
    "  loomset-worker --protocol --job NAME ARGS...\n"
    "      Runs one job for the program that started this one (work_mafft, work_fasttree,\n"
    "      mafft_run, fasttree_run); not meant to be typed.\n"
    "  loomset-worker --help\n"
    "      Shows this text.\n";

namespace {

// Returns the exit code 2, so that a caller can print the message and leave in one statement.
int usage_error(const std::string& message) {
    std::cerr << "loomset-worker mafft: " << message << "\n\n" << kUsage;
    return 2;
}

}  // namespace

int console_mafft(const std::vector<std::string>& a) {
    engines::alnbridge::QuickArguments args;
    std::string strategy = "auto";
    // Kept apart from args.input so that an empty word still counts as the one INPUT.
    bool have_input = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& w = a[i];
        // Takes effect when the loop reaches it: a faulty word before it is reported instead, and
        // words after it are not looked at.
        if (w == "--help" || w == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (w == "--strategy") {
            if (++i == a.size()) return usage_error("--strategy needs a value");
            strategy = a[i];
            if (strategy != "auto" && strategy != "fftns1" && strategy != "ginsi")
                return usage_error("unknown strategy '" + strategy + "'");
        } else if (w == "--save") {
            if (++i == a.size()) return usage_error("--save needs a file name");
            args.save = a[i];
        } else if (w == "--adjustdirection") {
            args.adjustdirection = true;
        } else if (w == "--adjustdirectionaccurately") {
            args.adjustdirectionaccurately = true;
        } else if (w.size() > 1 && w[0] == '-') {
            return usage_error("unknown option '" + w + "'");
        } else if (have_input) {
            return usage_error("more than one INPUT");
        } else {
            // A lone "-" also arrives here, as an INPUT name.
            args.input = w;
            have_input = true;
        }
    }
    if (!have_input) return usage_error("INPUT is missing");
    // Tested after the loop because the two options may come in either order, with other words
    // between them.
    if (args.adjustdirection && args.adjustdirectionaccurately)
        return usage_error("--adjustdirection and --adjustdirectionaccurately exclude each other");
    try {
        engines::alnbridge::quick(args, strategy);
    } catch (const std::exception& e) {
        std::cerr << error_kind(e) << ": " << e.what() << "\n";
        // 130 is what shells report for a program ended by Ctrl+C (128 plus signal 2). It is used
        // here for every requested cancel, whichever signal asked for it.
        return engines::cancel_requested() ? 130 : 1;
    }
    return 0;
}

int console_fasttree(const std::vector<std::string>& a) {
    try {
        // The engine's own return value becomes the exit code; only an exception is translated
        // below.
        return engines::treebridge::raw(a);
    } catch (const std::exception& e) {
        std::cerr << error_kind(e) << ": " << e.what() << "\n";
        return engines::cancel_requested() ? 130 : 1;
    }
}

}  // namespace loomset::worker
