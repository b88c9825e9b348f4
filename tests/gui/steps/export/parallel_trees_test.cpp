// The export's per-marker trees with several FastTree children at once, each on a pool thread
// with its own ChildRun: the real FastTree gives the trees and the log of one job.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <regex>

#include "engines/treebridge/phylogeny_approximation.h"
#include "gui/model/export_run.h"
#include "gui/model/export_stream.h"
#include "gui/model/file_info.h"
#include "gui/model/marker_cache.h"
#include "gui/steps/child_run.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"
#include "tests/gui/support/gui_app.h"

namespace loomset::gui::testing {
namespace {

namespace fs = std::filesystem;
using loomset::testing::read_file;
using loomset::testing::TempDir;

using Capture = loomset::testing::TextSink;

// An aligned marker: substitutions only on one random ancestor, so every row has one length.
std::string aligned_marker(int rows, int length, unsigned seed) {
    // The generator's numbers are fixed by the C++ standard, but the distributions are left to the
    // library, so the same seed gives the same rows only with the same standard library. The jobs
    // are compared within one run, where that makes no difference.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> base(0, 3), site(0, length - 1);
    std::string ancestor;
    for (int i = 0; i < length; ++i)
        ancestor.push_back("ACGT"[base(rng)]);
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::string row = ancestor;
        // A row of 300 gets 50 draws. A draw may hit a site twice or pick the base already there,
        // so rows differ from the ancestor at up to 50 sites.
        for (int k = 0; k < length / 6; ++k)
            row[static_cast<std::size_t>(site(rng))] = "ACGT"[base(rng)];
        text += ">s" + std::to_string(r) + "\n" + row + "\n";
    }
    return text;
}

struct Outcome {
    std::string log;
    std::map<std::string, std::string> trees;  // file name -> Newick text
};

class ParallelTrees : public ::testing::Test {
protected:
    void SetUp() override {
        loomset::testing::gui_app();
        // The seed goes up with each marker, from 11 to 15, so the five alignments differ and a
        // tree written under the wrong marker's name would show.
        unsigned seed = 11;
        for (const auto* name : {"COI", "16S", "rag1", "cytb", "28S"})
            data.add_file(model::file_info_from_path(
                dir.write(std::string(name) + ".fas", aligned_marker(12, 300, seed++)), data.samples));
    }

    Outcome trees(int jobs) {
        const fs::path target = dir.path() / ("out" + std::to_string(jobs));
        auto capture = std::make_shared<Capture>();
        Redirect scope(capture);
        // Declared before `extras`, whose two callbacks hold a reference to it, so it is destroyed
        // after them.
        ChildRuns children;
        model::ExportExtras extras;
        extras.tree_markers = true;
        extras.basename = "seqs";
        extras.jobs = jobs;
        extras.fasttree = [&children](const fs::path& source, const fs::path& output,
                                      const std::shared_ptr<OutputSink>& log) {
            if (!children.run(
                    "work_fasttree",
                    {QString::fromStdString(source.string()), QString::fromStdString(output.string())}, log))
                throw engines::treebridge::FastTreeError("FastTree internal error, please check logs.");
        };
        extras.stop = [&children] { children.stop(); };
        const model::MarkerCache align("concat_mafft_cache_");
        const auto plan = model::export_plan(data, &align, true, nullptr, {});
        auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
        const auto result = model::run_export(plan, *writer, target, {}, extras);
        EXPECT_EQ(result.trees, 5);
        // Temporary folders are new for every run, and FastTree notes the time it took.
        static const std::regex temporary(R"(/tmp/[^\s]*)"), times(R"((Time|time:|after) [0-9.]+)");
        // Replaces what differs between any two runs: a path under /tmp up to the next space
        // becomes "/TMP", and "Time 0.52" becomes "Time T". The tree files are not touched this
        // way and must match exactly.
        Outcome outcome{
            std::regex_replace(std::regex_replace(capture->text, temporary, "/TMP"), times, "$1 T"), {}};
        for (const auto& entry : fs::directory_iterator(target))
            if (entry.path().extension() == ".tre")
                outcome.trees[entry.path().filename().string()] = read_file(entry.path());
        return outcome;
    }

    TempDir dir;
    model::Concatenation data;
};

TEST_F(ParallelTrees, TwoOrEightJobsGiveTheTreesAndLogOfOne) {
    const Outcome serial = trees(1);
    // Checked first because two empty maps would also be equal. The loop below then takes 2 jobs,
    // fewer than the five markers, and 8, more than there are. Equal logs also mean that the order
    // of the text does not depend on which child finishes first.
    ASSERT_EQ(serial.trees.size(), 5u);
    for (int jobs : {2, 8}) {
        const Outcome parallel = trees(jobs);
        EXPECT_EQ(parallel.trees, serial.trees) << jobs;
        EXPECT_EQ(parallel.log, serial.log) << jobs;
    }
}

}  // namespace
}  // namespace loomset::gui::testing
