// The align run with several MAFFT children at once, each on a pool thread with its own local
// event loop and ChildRun: the real MAFFT on a few small markers gives the same log and the same
// cache files with 1, 2 and 8 jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "engines/alnbridge/multiple_sequence_alignment.h"
#include "gui/model/align_run.h"
#include "gui/model/concatenation.h"
#include "gui/model/file_info.h"
#include "gui/steps/child_run.h"
#include "library/util/output.h"
#include "support/test_support.h"
#include "tests/engines/alnbridge/random_alignment.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::read_file;
using loomset::testing::related_sequences;
using loomset::testing::TempDir;
using loomset::testing::to_fasta;

using Capture = loomset::testing::TextSink;

// MAFFT names its working folder, which is new for every child (even two runs of one job).
std::string without_work_folders(const std::string& log) {
    static const std::regex folder(R"(/loomset-worker-[^/\s]+/mafft_[^/\s]+)");
    return std::regex_replace(log, folder, "/WORK");
}

struct Outcome {
    std::string log;
    std::map<std::string, std::string> files;  // marker -> aligned FASTA
};

class ParallelAlign : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        loomset::testing::gui_app();
        // Markers of different sizes, so that later ones may end before earlier ones.
        const std::vector<std::pair<std::string, int>> markers{{"COI", 30}, {"16S", 4},  {"rag1", 12},
                                                               {"cytb", 3}, {"28S", 20}, {"ND2", 6}};
        unsigned seed = 3;
        for (const auto& [name, count] : markers) {
            data.add_file(model::file_info_from_path(
                dir.write(name + ".fas", to_fasta(related_sequences(count, 150, seed++))), data.samples));
            data.charsets().at(name)->aligned = true;
        }
    }

    Outcome align(int jobs) {
        model::MarkerCache cache("concat_mafft_cache_");
        TempDir prep;
        auto capture = std::make_shared<Capture>();
        Redirect scope(capture);
        ChildRuns children;
        model::AlignHooks hooks;
        hooks.align_one = [&children](const fs::path& input, const fs::path& output,
                                      const std::string& strategy, const std::shared_ptr<OutputSink>& log) {
            if (!children.run("work_mafft",
                              {QString::fromStdString(input.string()),
                               QString::fromStdString(output.string()), QString::fromStdString(strategy)},
                              log))
                throw engines::alnbridge::MafftError("MAFFT internal error, please check logs.");
        };
        hooks.stop = [&children] { children.stop(); };
        const auto plan = model::align_plan(data, cache);
        EXPECT_EQ(model::run_align(plan, cache, "auto", prep.path(), hooks, jobs), plan.markers.size());
        Outcome outcome{without_work_folders(capture->text), {}};
        for (const auto& marker : plan.markers)
            outcome.files[marker] = read_file(cache.path(marker));
        return outcome;
    }

    TempDir dir;
    model::Concatenation data;
};

TEST_P(ParallelAlign, GivesTheLogAndFilesOfOneJob) {
    const Outcome serial = align(1);
    ASSERT_EQ(serial.files.size(), 6u);
    EXPECT_NE(serial.log.find("Aligned rag1"), std::string::npos);
    const Outcome parallel = align(GetParam());
    EXPECT_EQ(parallel.log, serial.log);
    EXPECT_EQ(parallel.files, serial.files);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ParallelAlign, ::testing::Values(2, 8));

// The bound keeps the user's setting for small markers and gives way to a marker too large for
// the budget, never below one job.
TEST(AlignJobs, FitsTheLargestMarkerIntoTheBudget) {
    TempDir dir;
    const auto small = dir.write("small.fas", std::string(1000, 'A'));
    const auto large = dir.write("large.fas", std::string(100000, 'A'));
    const std::size_t per_large = model::mafft_memory(100000, 100000);
    struct Case {
        int jobs;
        std::vector<fs::path> inputs;
        std::size_t budget;
        int expected;
    };
    const std::vector<Case> cases{
        {8, {small}, std::size_t{8} << 30, 8},
        {8, {small, large}, 3 * per_large, 3},
        {8, {large}, per_large - 1, 1},
        {1, {large}, std::size_t{8} << 30, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::align_jobs(c.jobs, c.inputs, c.budget), c.expected) << c.jobs << " " << c.budget;
    EXPECT_GT(model::memory_budget(), 0u);
}

}  // namespace
}  // namespace loomset::gui::testing
