/*
 * Translates each job's words into a driver object, runs it and returns the result as JSON text.
 * The work_ jobs log to standard output and return an object naming what they wrote; the _run jobs
 * set the driver's target, log to standard error and return "null". Bad words raise a ValueError,
 * which run_job reports like any other failure. The two FastTree jobs share tree_job for reading
 * their words.
 */
#include "app/loomset-worker/jobs.h"

#include <nlohmann/json.hpp>

#include "engines/alnbridge/multiple_sequence_alignment.h"
#include "engines/runner/program_run.h"
#include "engines/treebridge/phylogeny_approximation.h"
#include "library/util/error.h"

namespace loomset::worker {

namespace {

using engines::FdSink;
using engines::alnbridge::MultipleSequenceAlignment;
using engines::treebridge::FastTreeParams;
using engines::treebridge::PhylogenyApproximation;

// Both bounds are inclusive, and SIZE_MAX means no upper limit. Each job calls this before it
// indexes its words, as neither the jobs nor tree_job check the size again for the required ones.
void need(const std::vector<std::string>& a, std::size_t least, std::size_t most, const char* usage) {
    if (a.size() < least || a.size() > most) throw ValueError(std::string("Usage: ") + usage);
}

int direction(const std::string& text) {
    // Only these three exact texts pass, so "01" and an empty word are refused, and subtracting
    // '0' gives 0, 1 or 2.
    if (text == "0" || text == "1" || text == "2") return text[0] - '0';
    throw ValueError("adjustdirection must be 0, 1 or 2, not '" + text + "'");
}

// Splits "group.key=value" words from the engine words after "--".
PhylogenyApproximation tree_job(const std::vector<std::string>& a) {
    // Needs at least two words, which the callers have checked.
    PhylogenyApproximation job(a[0]);
    job.tree_file = a[1];
    std::vector<std::string> params;
    std::size_t i = 2;
    for (; i < a.size() && a[i] != "--"; ++i)
        params.push_back(a[i]);
    // For "SRC OUT g.k=v -- -x" the loop stops at index 3, so params holds "g.k=v" and the engine
    // words start at index 4. Only the first "--" splits; a later one is passed on. Without any,
    // job.args is left alone.
    if (i < a.size()) job.args.assign(a.begin() + static_cast<long>(i) + 1, a.end());
    job.param = FastTreeParams::from_words(params);
    return job;
}

std::string work_mafft(const std::vector<std::string>& a) {
    need(a, 3, 4, "work_mafft INPUT OUTPUT STRATEGY [ADJUSTDIRECTION]");
    MultipleSequenceAlignment job(a[0]);
    job.params.general.strategy = a[2];
    // Without the fourth word the parameter keeps its default.
    if (a.size() == 4) job.params.general.adjustdirection = direction(a[3]);
    job.log = std::make_shared<FdSink>(1);
    job.run();
    // The alignment can be copied only once run() has finished.
    job.fetch(a[1]);
    return nlohmann::json{{"strategy", job.strategy}, {"output", a[1]}}.dump();
}

std::string work_fasttree(const std::vector<std::string>& a) {
    need(a, 2, SIZE_MAX, "work_fasttree SOURCE OUTPUT [group.key=value...] [-- WORDS...]");
    PhylogenyApproximation job = tree_job(a);
    job.log = std::make_shared<FdSink>(1);
    job.run();
    return nlohmann::json{{"tree", a[1]}}.dump();
}

std::string mafft_run(const std::vector<std::string>& a) {
    need(a, 4, 4, "mafft_run FILE TARGET STRATEGY ADJUSTDIRECTION");
    MultipleSequenceAlignment job(a[0]);
    job.target = a[1];
    job.params.general.strategy = a[2];
    job.params.general.adjustdirection = direction(a[3]);
    job.log = std::make_shared<FdSink>(2);
    job.run();
    return "null";
}

std::string fasttree_run(const std::vector<std::string>& a) {
    need(a, 2, SIZE_MAX, "fasttree_run FILE TREEFILE [group.key=value...] [-- WORDS...]");
    PhylogenyApproximation job = tree_job(a);
    // The driver's folder is the one that holds TREEFILE; for a bare file name this path is empty.
    job.target = std::filesystem::path(a[1]).parent_path();
    job.log = std::make_shared<FdSink>(2);
    job.run();
    return "null";
}

}  // namespace

const JobTable& driver_jobs() {
    // Built on the first call; the reference stays valid until the program ends.
    static const JobTable jobs = {
        {"work_mafft", work_mafft},
        {"work_fasttree", work_fasttree},
        {"mafft_run", mafft_run},
        {"fasttree_run", fasttree_run},
    };
    return jobs;
}

}  // namespace loomset::worker
