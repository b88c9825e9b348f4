// The trim sets step's work without its pages, on real files: which markers it trims, where it
// reads them from (aligned markers from the align cache), the log with its masks, the files it
// leaves in the trim cache, and what a failed, cancelled or empty result leaves behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/model/aligned.h"
#include "gui/model/file_info.h"
#include "gui/model/trim_run.h"
#include "library/readers/readers.h"
#include "library/util/output.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::TempDir;

// Sink that gathers all output in one string, so a test can compare the log of a run exactly. The
// text grows across runs; a test that looks at a second run clears it first.
class Capture : public OutputSink {
public:
    void write(std::string_view written) override { text.append(written); }
    std::string text;
};

// Samples s1, s2, ... with these sequences.
std::string fasta(const std::vector<std::string>& rows) {
    // Rows "AC" and "GT" give ">s1\nAC\n>s2\nGT\n". Rows of unequal length are written as they
    // are, which is how the tests get ragged markers.
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += ">s" + std::to_string(i + 1) + "\n" + rows[i] + "\n";
    return text;
}

std::vector<std::string> identical(std::size_t n, const std::string& row) {
    return std::vector<std::string>(n, row);
}

// Thirty columns without a gap, twice the block length of 15 that gblocks uses by default, so
// identical copies of it survive trimming.
const std::string kRow = "ACGTACGTACGTACGTACGTACGTACGTAC";

std::map<std::string, std::vector<std::string>> read_back(const fs::path& path) {
    std::map<std::string, std::vector<std::string>> genes;
    for (const auto& gene : read_from_path(path)) {
        auto& rows = genes[gene.name()];
        for (std::size_t row = 0; row < gene.column().size(); ++row)
            rows.emplace_back(gene.column().sequence(row).value_or("<none>"));
    }
    return genes;
}

// For files that hold one marker. EXPECT does not stop the function, so an empty result needs its
// own branch before begin() is dereferenced.
std::vector<std::string> sequences(const fs::path& file) {
    auto genes = read_back(file);
    EXPECT_EQ(genes.size(), 1u);
    return genes.empty() ? std::vector<std::string>{} : genes.begin()->second;
}

// Fixture that walks the trim step as a whole: load() puts markers into the data, the test sets
// their flags, request() picks what to trim and run() writes the results to the trim cache. The
// log ends up in the capture and the progress in the updates.
class TrimRun : public ::testing::Test {
protected:
    void SetUp() override { guard_.emplace(capture); }

    // Returns the file's first charset, which is enough as the files loaded here hold one marker
    // each. The pointer is shared with the data, so flags set on it are seen by request().
    std::shared_ptr<Charset> load(const std::string& name, const std::string& content) {
        auto file = data.add_file(file_info_from_path(dir.write(name, content), data.samples));
        return file->charsets.begin()->second;
    }
    // Whether a marker is aligned depends on the marker, on `skipped` and on the align cache
    // together. A test has to set all three before it calls this.
    TrimRequest request(std::string method = "gblocks", OptionDict options = gblocks_option_dict({})) {
        return trim_request(
            data, cache, [this](const Charset& c) { return is_aligned(c, skipped, align); }, &align,
            std::move(method), std::move(options));
    }
    // Progress is recorded as "value/maximum text", for example "1/1 Done". With no check given,
    // nothing can cancel the run.
    std::size_t run(const TrimRequest& r, std::function<void()> check = {}) {
        return run_trim(r, cache, check, [this](int v, int m, const std::string& t) {
            updates.push_back(std::to_string(v) + "/" + std::to_string(m) + " " + t);
        });
    }
    // The align step's work for `marker`: its aligned FASTA under its key, then cached.
    void alignInCache(const std::string& marker, const std::vector<std::string>& rows) {
        loomset::testing::write_file(align.path(marker), fasta(rows));
        align.add(marker);
    }

    TempDir dir;
    Concatenation data;
    // Trimmed results and aligned inputs have separate caches: a marker can be complete in one and
    // absent from the other.
    MarkerCache cache{"concat_trim_cache_"};
    MarkerCache align{"concat_mafft_cache_"};
    bool skipped = false;
    std::shared_ptr<Capture> capture = std::make_shared<Capture>();
    std::vector<std::string> updates;

private:
    struct Guard {
        explicit Guard(std::shared_ptr<OutputSink> sink) : redirect(std::move(sink)) {}
        Redirect redirect;
    };
    // Filled in SetUp, so output is captured from before the test body on. As the last member it
    // is destroyed first, which ends the redirect while the sink and the caches still exist.
    std::optional<Guard> guard_;
};

TEST_F(TrimRun, MarkedKeptNonEmptyUncachedMarkersAreTrimmedFromTheFilesThatHoldThem) {
    auto a = load("a.fas", fasta(identical(4, kRow)));
    auto b = load("b.fas", fasta(identical(4, kRow)));
    auto c = load("c.fas", fasta(identical(4, kRow)));
    auto d = load("d.fas", fasta(identical(4, kRow)));
    a->trimmed = true;
    b->trimmed = true;
    b->translation.reset();  // deleted on the Markers page
    c->trimmed = false;
    d->trimmed = true;
    // Adding the key is enough for the marker to count as cached here; the request does not need
    // the file.
    cache.add("d");
    const auto r = request();
    // Of the four, b is deleted, c is not marked and d is cached, which leaves a. Only the file of
    // a is to be read.
    EXPECT_EQ(r.markers, (std::set<std::string>{"a"}));
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].filename(), "a.fas");
    // Counts d alone: markers that are deleted or unmarked are not reported as cached.
    EXPECT_EQ(r.already_cached, 1u);
    EXPECT_TRUE(r.aligned.empty());
}

TEST_F(TrimRun, GblocksAtTheDefaultsDropsEveryColumnThatHoldsAGap) {
    auto rows = identical(10, kRow + kRow);
    // Four gap characters, in four different sequences and columns. All three kinds listed in the
    // gap option, "-?*", are used, and one among ten sequences has to be enough to drop a column.
    rows[0][5] = '-';
    rows[4][30] = '?';
    rows[9][31] = '*';
    rows[7][55] = '-';
    auto marker = load("COI.fas", fasta(rows));
    marker->trimmed = true;
    EXPECT_EQ(run(request()), 1u);
    const auto at = capture->text.find("COI: ");
    ASSERT_NE(at, std::string::npos);
    // The mask starts after "COI: ", five characters, and has one character for each of the 60
    // columns.
    const std::string mask = capture->text.substr(at + 5, 60);
    for (std::size_t column : {5u, 30u, 31u, 55u})
        EXPECT_EQ(mask[column], '.') << column << " " << mask;
    // The long conserved blocks between them stay.
    EXPECT_EQ(mask.substr(6, 24), std::string(24, '#')) << mask;
    // Columns 32 to 54, as columns 6 to 29 above, form a block longer than 15. The short runs at
    // both ends, 0 to 4 and 56 to 59, are not checked.
    EXPECT_EQ(mask.substr(32, 23), std::string(23, '#')) << mask;
}

TEST_F(TrimRun, TheLogOfARunAndTheTrimmedFileUnderItsKey) {
    // 40 columns; columns 21 to 23 hold a gap in one sequence: only they are dropped.
    const std::string row = kRow + "ACGTACGTAC";
    auto rows = identical(10, row);
    // Positions count from 0 here, so 20 to 22 are columns 21 to 23.
    rows[2].replace(20, 3, "---");
    auto marker = load("COI.fas", fasta(rows));
    marker->trimmed = true;
    EXPECT_EQ(run(request()), 1u);

    const std::string mask = std::string(20, '#') + "..." + std::string(17, '#');
    const std::string log = capture->text;
    const std::string expected_start =
        "Starting trimming for 1 markers (0 already cached)...\n\n"
        "Selected toolkit: Colsieve\n\n"
        "Options:\n\n"
        "- IS: auto\n- FS: auto\n- CP: 8\n- BL1: 15\n- BL2: 15\n- GT: auto\n- GC: -?*\n"
        "- IS_percent: 0.5\n- FS_percent: 0.85\n- GT_percent: 0.0\n\n" +
        std::string(20, '-') +
        "\n\n"
        "Trimming sites for each marker. Kept positions marked with hash (#), dropped positions with a dot "
        "(.)\n\n";
    // The whole start is compared at once, which also fixes the order and the spelling of the
    // options in the log.
    EXPECT_EQ(log.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(log.find("COI: " + mask + "\n\n"), std::string::npos) << log;
    // The closing text is 24 characters and two line ends, so this checks that nothing follows it.
    EXPECT_EQ(log.substr(log.size() - 26), "Completed site trimming!\n\n");
    EXPECT_EQ(updates, (std::vector<std::string>{"0/0 Getting ready...", "1/1 Done"}));

    EXPECT_TRUE(cache.cached("COI"));
    const auto file = cache.path("COI");
    ASSERT_TRUE(fs::is_regular_file(file));
    // What is left are the 20 columns before the gap and the 17 after it, 37 in all. The gap was
    // in one sequence, but the columns go from all ten.
    const std::string trimmed = row.substr(0, 20) + row.substr(23);
    auto back = sequences(file);
    ASSERT_EQ(back.size(), 10u);
    for (const auto& sequence : back)
        EXPECT_EQ(sequence, trimmed);
    // Nothing else in the folder: no staged or partial leftovers.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.directory()), fs::directory_iterator()), 1);

    // Marked again: not trimmed again, counted as already cached.
    capture->text.clear();
    // The marker is still flagged for trimming; it is left out only because the first run added it
    // to the cache.
    const auto again = request();
    EXPECT_TRUE(again.markers.empty());
    EXPECT_EQ(run(again), 0u);
    // Finding the text at position 0 makes this a test of how the log begins.
    EXPECT_EQ(capture->text.rfind("Starting trimming for 0 markers (1 already cached)...", 0), 0u);
    EXPECT_EQ(capture->text.find("Trimming sites"), std::string::npos);
}

TEST_F(TrimRun, AnAlignedMarkerIsTrimmedInItsAlignedForm) {
    // As loaded the marker is ragged; the align cache holds its aligned form.
    auto marker = load("COI.fas", fasta({kRow, kRow.substr(3), kRow.substr(0, 20)}));
    // The test depends on the loaded form being ragged: otherwise it would not show which of the
    // two forms was read.
    ASSERT_EQ(marker->uniform, kNo);
    marker->trimmed = true;
    marker->aligned = true;
    alignInCache("COI", identical(3, kRow));
    alignInCache("other", identical(3, kRow));  // aligned but not to trim
    auto r = request("parewise", parewise_option_dict({}));
    // The marker is listed as aligned and its loaded file is not requested, so it cannot be read
    // twice.
    EXPECT_EQ(r.aligned, (std::set<std::string>{"COI"}));
    EXPECT_TRUE(r.files.empty());
    EXPECT_EQ(run(r), 1u);
    // The rows have no gaps, so parewise drops nothing and all 30 columns of the aligned form come
    // back. The loaded rows had 30, 27 and 20.
    EXPECT_EQ(sequences(cache.path("COI")), identical(3, kRow));
    EXPECT_FALSE(cache.cached("other"));
}

TEST_F(TrimRun, WithoutAnAlignedFormTheMarkerIsReadAsLoaded) {
    // Both marked for alignment; only A has an aligned form, and none while alignment is skipped.
    const std::string loaded = kRow.substr(0, 24);
    // The loaded form has 24 columns and the aligned one 30, so the length of the result tells
    // which file was read.
    auto a = load("A.fas", fasta(identical(4, loaded)));
    auto b = load("B.fas", fasta(identical(4, loaded)));
    for (const auto& marker : {a, b}) {
        marker->trimmed = true;
        marker->aligned = true;
    }
    alignInCache("A", identical(4, kRow));
    // The aligned file of A stays in its cache but must not be used while this is set.
    skipped = true;
    auto r = request("parewise", parewise_option_dict({}));
    EXPECT_TRUE(r.aligned.empty());
    EXPECT_EQ(r.files.size(), 2u);
    EXPECT_EQ(run(r), 2u);
    EXPECT_EQ(sequences(cache.path("A")), identical(4, loaded));
    EXPECT_EQ(sequences(cache.path("B")), identical(4, loaded));

    // Both markers are cached by the first run. Without the reset the second request would find
    // nothing left to trim.
    cache.reset();
    skipped = false;
    r = request("parewise", parewise_option_dict({}));
    // B is marked for alignment too, but a mark without a file in the align cache does not count,
    // so B is read as loaded again.
    EXPECT_EQ(r.aligned, (std::set<std::string>{"A"}));
    EXPECT_EQ(run(r), 2u);
    EXPECT_EQ(sequences(cache.path("A")), identical(4, kRow));
    EXPECT_EQ(sequences(cache.path("B")), identical(4, loaded));
}

TEST_F(TrimRun, ParewiseSmartGapOnTheEnginesExample) {
    auto marker = load("m.fas", fasta({"AC--GT", "AC-TG-", "A--TG-", "ACGTG-"}));
    marker->trimmed = true;
    EXPECT_EQ(run(request("parewise", parewise_option_dict({}))), 1u);
    EXPECT_NE(capture->text.find("Selected toolkit: Parewise\n"), std::string::npos);
    EXPECT_NE(capture->text.find("- mode: smart_gap\n- gap_characters: -?*\n\n"), std::string::npos);
    // The columns dropped, the third and the sixth, have gaps in three of the four sequences. The
    // second and the fourth have one gap each and stay, so gaps can remain in the trimmed rows.
    EXPECT_NE(capture->text.find("m: ##.##.\n\n"), std::string::npos) << capture->text;
    EXPECT_EQ(sequences(cache.path("m")), (std::vector<std::string>{"AC-G", "ACTG", "A-TG", "ACTG"}));
}

TEST_F(TrimRun, AMarkerLeftWithoutColumnsFailsTheRunByName) {
    auto first = load("a.fas", fasta(identical(3, kRow)));
    // One sequence of four columns: BL 15 rejects its only block.
    auto empty = load("b.fas", fasta({"ACGT"}));
    first->trimmed = true;
    empty->trimmed = true;
    try {
        run(request());
        FAIL() << "an empty marker was written";
    } catch (const EmptyTrimError& error) {
        // The message has to name the marker, as a run can cover many.
        EXPECT_NE(std::string(error.what()).find("'b'"), std::string::npos) << error.what();
    }
    // The mask is logged before the error is raised, so the log shows that all four columns were
    // dropped.
    EXPECT_NE(capture->text.find("b: ....\n\nb: every column was rejected"), std::string::npos)
        << capture->text;
    // What was finished stays; the empty one leaves no file and is not cached.
    EXPECT_TRUE(cache.cached("a"));
    EXPECT_FALSE(cache.cached("b"));
    EXPECT_FALSE(fs::exists(cache.path("b")));
}

struct JobsCase {
    std::string method;
    OptionDict options;
};

// Runs each method over the same markers with different numbers of jobs. It builds on TrimRun for
// its data and its capture, but not for its trim cache.
class TrimRunJobs : public TrimRun, public ::testing::WithParamInterface<JobsCase> {
protected:
    // The log and the trim cache's files (name -> bytes) of a run with `jobs` in a fresh cache.
    std::pair<std::string, std::map<std::string, std::string>> runWith(int jobs) {
        // A cache of its own for each run: in a shared one the markers of the first run would be
        // cached and the next run would trim none.
        MarkerCache fresh("concat_trim_cache_");
        // No marker counts as aligned, so no align cache is needed and each marker is read from
        // its loaded file.
        auto r = trim_request(
            data, fresh, [](const Charset&) { return false; }, nullptr, GetParam().method,
            GetParam().options);
        r.jobs = jobs;
        // Drops the log of the run before, so that the text returned belongs to this run alone.
        capture->text.clear();
        EXPECT_EQ(run_trim(r, fresh, {}, {}), 7u);
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(fresh.directory()))
            files[entry.path().filename().string()] = loomset::testing::read_file(entry.path());
        return {capture->text, files};
    }
};

TEST_P(TrimRunJobs, AnyNumberOfJobsGivesTheLogAndTheFilesOfOne) {
    // Seven markers that differ in the number of sequences, from 8 to 14, and in where their gaps
    // lie, so results that changed places between jobs would show.
    for (int m = 0; m < 7; ++m) {
        // The first part ends at the 30 columns kRow has: m = 0 gives 20 + 30 = 50 columns, m = 3
        // gives 29 + 30 = 59, and m = 4 to 6 give 60.
        auto rows = identical(8 + m, kRow.substr(0, 20 + 3 * m) + kRow);
        rows[m % 3][2 + m] = '-';
        // A gap two columns wide for even m and three for odd m, in the sequence after the one
        // with the single gap.
        rows[(m + 1) % 3].replace(10 + m, 2 + m % 2, std::string(2 + m % 2, '-'));
        rows.back()[25 + m] = m % 2 ? 'T' : 'A';
        load("marker" + std::to_string(m) + ".fas", fasta(rows))->trimmed = true;
    }
    const auto [log, files] = runWith(1);
    ASSERT_EQ(files.size(), 7u);
    EXPECT_NE(log.find("marker6: "), std::string::npos) << log;
    // One count below the number of markers and one above it, so that some jobs have nothing to
    // do.
    for (int jobs : {2, 8}) {
        SCOPED_TRACE(jobs);
        const auto [other_log, other_files] = runWith(jobs);
        EXPECT_EQ(other_log, log);
        EXPECT_EQ(other_files, files);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, TrimRunJobs,
                         ::testing::Values(JobsCase{"gblocks", gblocks_option_dict({})},
                                           JobsCase{"parewise", parewise_option_dict({})}),
                         [](const auto& info) { return info.param.method; });

TEST_F(TrimRun, ARefusedMarkerAmongSeveralJobsKeepsTheMarkersBeforeItAndNoPartialFile) {
    // Ten markers; the fourth has one sequence of four columns (BL 15 rejects its only block).
    for (int m = 0; m < 10; ++m)
        load("m" + std::to_string(m) + ".fas",
             fasta(m == 3 ? std::vector<std::string>{"ACGT"} : identical(4, kRow)))
            ->trimmed = true;
    auto r = request();
    // With four jobs, markers after m3 may already be in work when it fails. Neither the log nor
    // the folder may show them.
    r.jobs = 4;
    EXPECT_THROW(run(r), EmptyTrimError);
    EXPECT_NE(capture->text.find("m3: ....\n\nm3: every column was rejected"), std::string::npos)
        << capture->text;
    // The log follows the order of the markers, so it ends with the refused one.
    EXPECT_EQ(capture->text.find("m4: "), std::string::npos) << capture->text;
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(cache.directory()))
        files.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const char* marker : {"m0", "m1", "m2"}) {
        EXPECT_TRUE(cache.cached(marker)) << marker;
        expected.insert(cache.path(marker).filename().string());
    }
    // Together with the three checks above, this proves that no marker from m3 on counts as
    // cached.
    EXPECT_EQ(cache.charsets_cached().size(), 3u);
    EXPECT_EQ(files, expected);
}

TEST_F(TrimRun, UnknownMethodFails) {
    // No marker is loaded, so the name of the method is refused even when there is nothing to
    // trim. Request and run are both inside the try block; the test does not fix which of them
    // throws.
    try {
        run(request("skip", {}));
        FAIL();
    } catch (const ValueError& error) {
        EXPECT_STREQ(error.what(), "Unexpected trimming toolkit");
    }
}

// Builds a marker in memory, so the tests below can call write_trimmed without loading files or
// running a method.
GeneSeries gene(const std::string& name, std::vector<std::string> ids,
                std::vector<std::optional<std::string>> rows) {
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(rows)));
}

TEST(TrimCache, MarkersNamedLikePathsOrByCaseGetFilesOfTheirOwnInsideTheCache) {
    MarkerCache cache("concat_trim_cache_");
    std::vector<GeneSeries> genes;
    const std::vector<std::string> names{"ND5/ND6", "../x", "COI", "coi"};
    // Marker i has i + 1 columns: "COI" holds AAA and CCC, "coi" AAAA and CCCC. If two markers
    // shared a file, the contents read back would show it.
    for (std::size_t i = 0; i < names.size(); ++i)
        genes.push_back(gene(names[i], {"a", "b"}, {std::string(i + 1, 'A'), std::string(i + 1, 'C')}));
    EXPECT_EQ(write_trimmed(GeneStream(genes), cache, {}), 4u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(cache.cached(names[i]));
        const auto file = cache.path(names[i]);
        EXPECT_EQ(file.parent_path(), cache.directory());
        EXPECT_EQ(sequences(file),
                  (std::vector<std::string>{std::string(i + 1, 'A'), std::string(i + 1, 'C')}));
        EXPECT_EQ(cache.marker_of_key(file.stem().string()), names[i]);
    }
    // Where "../x" would land if the name were used as a path.
    EXPECT_FALSE(fs::exists(cache.directory().parent_path() / "x.fas"));
}

TEST(TrimCache, AFailedWriteLeavesNoFileAndTheMarkerUncached) {
    MarkerCache cache("concat_trim_cache_");
    auto refused = gene("bad", {"a"}, {"ACGT"});
    refused.missing.clear();  // the writer's validity check refuses it
    // The refused marker stands between two valid ones, to show what happens before and after the
    // failure.
    std::vector<GeneSeries> genes{gene("good", {"a"}, {"ACGT"}), refused, gene("later", {"a"}, {"ACGT"})};
    EXPECT_THROW(write_trimmed(GeneStream(genes), cache, {}), Error);
    EXPECT_TRUE(cache.cached("good"));
    EXPECT_FALSE(cache.cached("bad"));
    // Writing stops at the first failure, so a valid marker after it is not written either.
    EXPECT_FALSE(cache.cached("later"));
    EXPECT_FALSE(fs::exists(cache.path("bad")));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache.directory()))
        files.push_back(entry.path());
    EXPECT_EQ(files, (std::vector<fs::path>{cache.path("good")}));
    // Beside the folder, nothing staged is left either.
    for (const auto& entry : fs::directory_iterator(cache.directory().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(cache.directory().filename().string() + "."),
                  std::string::npos)
            << entry.path();
}

TEST(TrimCache, ACancelBetweenMarkersKeepsTheFinishedOnesOnly) {
    MarkerCache cache("concat_trim_cache_");
    std::vector<GeneSeries> genes{gene("one", {"a"}, {"ACGT"}), gene("two", {"a"}, {"ACGT"})};
    // A type known only to this test: catching it below shows that write_trimmed passes on
    // whatever the check throws.
    struct Cancelled {};
    int checks = 0;
    const auto check = [&] {
        // The second call throws. "one" is complete by then and "two" is not, so the check has to
        // be made between markers.
        if (++checks == 2) throw Cancelled{};
    };
    EXPECT_THROW(write_trimmed(GeneStream(genes), cache, check), Cancelled);
    EXPECT_TRUE(cache.cached("one"));
    EXPECT_FALSE(cache.cached("two"));
    EXPECT_FALSE(fs::exists(cache.path("two")));
}

}  // namespace
}  // namespace loomset::gui::model
