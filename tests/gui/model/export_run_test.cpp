// The Export step's run on real files: which form of each marker it takes, what the writer
// left out, the work that rides along (exclusion, trees, validation), and what a failed or
// cancelled run leaves at the destination (nothing new, nothing temporary, an old file as it
// was).

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engines/treebridge/phylogeny_approximation.h"
#include "gui/model/concatenation.h"
#include "gui/model/diagnoser.h"
#include "gui/model/export_run.h"
#include "gui/model/export_stream.h"
#include "gui/model/file_info.h"
#include "gui/model/marker_cache.h"
#include "library/files/zip_path.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::entries;
using loomset::testing::read_file;
using loomset::testing::TempDir;
using loomset::testing::write_file;

class Capture : public OutputSink {
public:
    void write(std::string_view written) override { text.append(written); }
    std::string text;
};

std::string fasta(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += ">s" + std::to_string(i + 1) + "\n" + rows[i] + "\n";
    return text;
}

class ExportRun : public ::testing::Test {
protected:
    void SetUp() override { redirect_.emplace(capture); }

    std::shared_ptr<Charset> load(const std::string& name, const std::string& content) {
        auto file = data.add_file(file_info_from_path(dir.write("in/" + name, content), data.samples));
        return file->charsets.begin()->second;
    }
    void cacheAs(MarkerCache& cache, const std::string& marker, const std::vector<std::string>& rows) {
        write_file(cache.path(marker), fasta(rows));
        cache.add(marker);
    }
    ExportPlan plan(bool trimSkipped = false, const CodonMetas& codons = {}) {
        return export_plan(data, &align, alignSkipped, trimSkipped ? nullptr : &trim, codons);
    }
    // Marker -> its sequences, as the stream hands them to the writer.
    std::map<std::string, std::vector<std::string>> streamed(const ExportPlan& p) {
        std::map<std::string, std::vector<std::string>> genes;
        for (const auto& gene : export_stream(p)) {
            auto& rows = genes[gene.name()];
            for (std::size_t row = 0; row < gene.column().size(); ++row)
                rows.emplace_back(gene.column().sequence(row).value_or("<none>"));
        }
        return genes;
    }

    TempDir dir;
    Concatenation data;
    MarkerCache align{"concat_mafft_cache_"};
    MarkerCache trim{"concat_trim_cache_"};
    bool alignSkipped = false;
    std::shared_ptr<Capture> capture = std::make_shared<Capture>();

private:
    struct Redirected {
        explicit Redirected(std::shared_ptr<OutputSink> sink) : r(std::move(sink)) {}
        Redirect r;
    };
    std::optional<Redirected> redirect_;
};

TEST_F(ExportRun, EachMarkerInItsMostProcessedForm) {
    auto a = load("a.fas", fasta({"AC-GT", "ACG"}));  // trimmed and aligned: trimmed wins
    auto b = load("b.fas", fasta({"TT-T", "TTT"}));   // aligned only
    auto c = load("c.fas", fasta({"GGGG", "GGGG"}));  // as loaded
    auto d = load("d.fas", fasta({"CCCC", "CCCC"}));  // trimmed once, then cleared on the trim page
    for (auto& m : {a, b, d})
        m->aligned = true;
    a->trimmed = true;
    cacheAs(align, "a", {"AC-GT", "ACG--"});
    cacheAs(align, "b", {"TT-T", "TTT-"});
    cacheAs(align, "d", {"CC-CC", "CCCC-"});
    cacheAs(trim, "a", {"ACGT", "ACG-"});
    cacheAs(trim, "d", {"CC", "CC"});
    const auto genes = streamed(plan());
    EXPECT_EQ(genes.at("a"), (std::vector<std::string>{"ACGT", "ACG-"}));
    EXPECT_EQ(genes.at("b"), (std::vector<std::string>{"TT-T", "TTT-"}));
    EXPECT_EQ(genes.at("c"), (std::vector<std::string>{"GGGG", "GGGG"}));
    EXPECT_EQ(genes.at("d"), (std::vector<std::string>{"CC-CC", "CCCC-"}));

    // Alignment skipped: the marks stay, but nothing is taken from the align cache.
    alignSkipped = true;
    EXPECT_EQ(streamed(plan()).at("b"), (std::vector<std::string>{"TT-T", "TTT"}));
}

TEST_F(ExportRun, SkippedTrimmingReadsNothingFromTheTrimCache) {
    auto a = load("a.fas", fasta({"ACGT", "ACGA"}));
    a->trimmed = true;
    cacheAs(trim, "a", {"AC", "AC"});
    // A file that looks like sequence data but cannot be read (it declares two samples and
    // holds one): any look into the cache fails the stream.
    write_file(trim.directory() / "zz.phy", "2 4\na ACGT\n");
    EXPECT_ANY_THROW(streamed(plan()));
    EXPECT_EQ(streamed(plan(true)).at("a"), (std::vector<std::string>{"ACGT", "ACGA"}));
}

TEST_F(ExportRun, DeletedMarkersGoAndRenamedOnesKeepTheirCodonSettings) {
    auto coi = load("COI.fas", fasta({"ATGATGATG", "ATGATGATG"}));
    auto cytb = load("cytb.fas", fasta({"ATGCCC", "ATGCCC"}));
    auto junk = load("junk.fas", fasta({"AAAA", "AAAA"}));
    coi->translation = "COX1";
    junk->translation.reset();
    const CodonMetas codons{{"COI", {GeneticCode(2), ReadingFrame::P2, {"**_a", "**_b", "**_c"}}}};
    const auto p = plan(false, codons);
    EXPECT_EQ(p.total, 2);
    std::vector<GeneSeries> genes;
    for (auto& gene : export_stream(p))
        genes.push_back(gene);
    ASSERT_EQ(genes.size(), 2u);
    EXPECT_EQ(genes[0].name(), "COX1");
    EXPECT_EQ(genes[0].genetic_code, 2);
    EXPECT_EQ(genes[0].reading_frame, 2);
    EXPECT_EQ(genes[0].codon_names, (CodonNames{"**_a", "**_b", "**_c"}));
    EXPECT_EQ(genes[1].name(), "cytb");
    EXPECT_EQ(genes[1].reading_frame, 0);
}

TEST_F(ExportRun, WritesTheTargetCountsWhatTheWriterKeptAndLeavesNothingElse) {
    load("good.fas", fasta({"ACGT", "ACGA"}));
    auto emptied = load("gone.fas", fasta({"ACGT", "ACGA"}));
    emptied->translation = "all missing";  // exported under this name, written as "all_missing"
    emptied->trimmed = true;
    cacheAs(trim, "gone", {"?-?-", "----"});
    load("kept.fas", fasta({"TTTT", "TTTA"}));
    auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
    const auto filtersBefore = writer->filters.size();
    const auto target = dir / "out";
    std::vector<std::string> progress;
    ExportHooks hooks;
    hooks.update = [&](int v, int m, const std::string& t) {
        progress.push_back(std::to_string(v) + "/" + std::to_string(m) + " " + t);
    };
    const auto result = run_export(plan(), *writer, target, hooks);
    EXPECT_EQ(result.target, target);
    EXPECT_EQ(result.seqs, 2);
    EXPECT_EQ(result.dropped, std::vector<std::string>{"all missing"});
    EXPECT_EQ(entries(target), (std::set<std::string>{"good.fas", "kept.fas"}));
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"in", "out"}));
    EXPECT_EQ(writer->filters.size(), filtersBefore);
    EXPECT_EQ(progress.front(), "0/0 Preparing for export...");
    // Trimmed markers come first.
    EXPECT_EQ(progress.at(1), "1/3 Exporting sequence 1/3: all missing");
    EXPECT_NE(capture->text.find("all missing"), std::string::npos);
    EXPECT_NE(capture->text.find("Done exporting, moving results to " + target.string()), std::string::npos);
}

TEST_F(ExportRun, AJoiningWriterIsCountedByName) {
    load("a.fas", fasta({"ACGT", "ACGA"}));
    auto b = load("b.fas", fasta({"ACGT", "ACGA"}));
    b->trimmed = true;
    cacheAs(trim, "b", {"????", "????"});
    load("c.fas", fasta({"TTTT", "TTTA"}));
    auto writer = get_writer(FileType::File, FileFormat::Nexus);
    const auto result = run_export(plan(), *writer, dir / "out.nex");
    EXPECT_EQ(result.seqs, 2);
    EXPECT_EQ(result.dropped, std::vector<std::string>{"b"});
}

// The writer's warning about markers padded to one length reaches the run's log, once.
TEST_F(ExportRun, TheLogNamesMarkersPaddedToOneLength) {
    load("COI.fas", fasta({"ACGTAC", "ACG"}));
    load("16S.fas", fasta({"GGCC", "GGCA"}));
    auto writer = get_writer(FileType::File, FileFormat::Nexus);
    run_export(plan(), *writer, dir / "out.nex");
    const std::string warning =
        "Warning: sequences of different lengths were padded to equal length in marker: COI\n";
    const auto at = capture->text.find(warning);
    ASSERT_NE(at, std::string::npos) << capture->text;
    EXPECT_EQ(capture->text.find(warning, at + 1), std::string::npos);
}

// Trimming removes columns without regard to codons: the log the user reads at the end (after
// its last clear) names the codon-subset markers exported trimmed, by their shown names.
TEST_F(ExportRun, TheLogWarnsThatTrimmedCodonSubsetsMayBeOutOfFrame) {
    auto coi = load("COI.fas", fasta({"ATGATGATG", "ATGATGATG"}));
    auto cytb = load("cytb.fas", fasta({"ATGCCC", "ATGCCC"}));  // subset, not trimmed
    auto rag1 = load("rag1.fas", fasta({"ATGAAA", "ATGAAA"}));  // trimmed, not subset
    coi->translation = "COX1";
    coi->trimmed = rag1->trimmed = true;
    cacheAs(trim, "COI", {"ATGATGAT", "ATGATGAT"});
    cacheAs(trim, "rag1", {"ATGAA", "ATGAA"});
    const CodonMeta meta{GeneticCode(2), ReadingFrame::P1, default_codon_names()};
    const CodonMetas codons{{"COI", meta}, {"cytb", meta}};
    ExportHooks hooks;
    hooks.clear_log = [&] { capture->text.clear(); };
    auto writer = get_writer(FileType::File, FileFormat::Nexus);
    run_export(plan(false, codons), *writer, dir / "out.nex", hooks);
    const std::string warning =
        "Warning: Trimming removed columns from COX1, so their codon positions may no longer be in frame. "
        "Check the reading frames, or clear their subsetting.\n";
    EXPECT_NE(capture->text.find(warning), std::string::npos) << capture->text;

    // Exported as loaded: nothing to warn about.
    capture->text.clear();
    run_export(plan(true, codons), *writer, dir / "out.nex", hooks);
    EXPECT_EQ(capture->text.find("Warning: Trimming"), std::string::npos) << capture->text;
}

TEST_F(ExportRun, NoMarkerLeftIsRefusedWithTheWritersError) {
    auto a = load("a.fas", fasta({"ACGT", "ACGA"}));
    a->translation.reset();
    auto writer = get_writer(FileType::File, FileFormat::Fasta);
    try {
        run_export(plan(), *writer, dir / "out.fas");
        FAIL() << "an empty dataset was written";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("holds no marker"), std::string::npos) << error.what();
    }
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"in"});
}

// Failures and cancels: the old file at the target stays byte for byte, and no sibling is left.
class ExportRunFault : public ExportRun {
protected:
    void SetUp() override {
        ExportRun::SetUp();
        std::string row(600, 'A');
        for (int m = 0; m < 4; ++m)
            load("m" + std::to_string(m) + ".fas", fasta({row, row, row}));
        write_file(target, "the old export\n");
    }
    void expectUntouched() {
        EXPECT_EQ(read_file(target), "the old export\n");
        EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"in", "out.fas"}));
    }
    fs::path target = dir / "out.fas";
    std::unique_ptr<FileWriter> writer = get_writer(FileType::File, FileFormat::Fasta);
};

TEST_F(ExportRunFault, ACancelBetweenMarkers) {
    int checks = 0;
    ExportHooks hooks;
    hooks.check = [&] {
        if (++checks == 3) throw std::runtime_error("cancelled");
    };
    EXPECT_THROW(run_export(plan(), *writer, target, hooks), std::runtime_error);
    expectUntouched();
    // The writer is ready for the next run with its own filters only.
    EXPECT_EQ(writer->filters.size(), 1u);
}

TEST_F(ExportRunFault, AFullDisk) {
    // The limit stands for a full disk: writes beyond it fail with EFBIG instead of a signal.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        run_export(plan(), *writer, target);
    } catch (const Error& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(message.empty()) << "the run succeeded past the limit";
    // The message names the chosen path, never the hidden sibling.
    EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    EXPECT_EQ(message.find(".loomset-"), std::string::npos) << message;
    expectUntouched();
}

TEST_F(ExportRunFault, AFolderThatCannotBeWritten) {
    const auto missing = dir / "no such folder" / "out.fas";
    try {
        run_export(plan(), *writer, missing);
        FAIL() << "written into a missing folder";
    } catch (const OSError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    if (geteuid() != 0) {  // permissions do not stop the superuser
        fs::create_directory(dir / "locked");
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(run_export(plan(), *writer, dir / "locked" / "out.fas"), OSError);
        fs::permissions(dir / "locked", fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty(dir / "locked"));
        fs::remove(dir / "locked");
    }
    expectUntouched();
}

TEST_F(ExportRunFault, NamesTheWriterRefuses) {
    // Two names that clean to one: the writer refuses rather than merging them.
    data.charsets().at("m0")->translation = "COX 1";
    data.charsets().at("m1")->translation = "COX_1";
    auto folder = get_writer(FileType::ZipArchive, FileFormat::Fasta);
    const auto zip = dir / "out.zip";
    write_file(zip, "the old archive\n");
    EXPECT_ANY_THROW(run_export(plan(), *folder, zip));
    EXPECT_EQ(read_file(zip), "the old archive\n");
    fs::remove(zip);
    expectUntouched();
}

// --- Exclusion and trees ---

// s6 has nothing but gaps; rag1 has two samples only, too few for a tree.
class ExportExtrasRun : public ExportRun {
protected:
    void SetUp() override {
        ExportRun::SetUp();
        load("COI.fas",
             ">s1\nACGTACGTTAGC\n>s2\nACGTACGTTAGG\n>s3\nACTTACGTAAGC\n>s4\nACTTACCTAAGC\n"
             ">s5\nTCTTACCTAAGA\n>s6\n------------\n");
        load("16S.fas", ">s1\nGGATCC\n>s2\nGGATCA\n>s3\nGCATCA\n>s4\nGCTTCA\n>s5\nCCTTCA\n>s6\n------\n");
        load("rag1.fas", ">s1\nAAACCC\n>s2\nAAACCG\n");
        extras.exclusion.by_site = true;
        extras.tree_concat = true;
        extras.tree_markers = true;
        extras.basename = "seqs";
        extras.fasttree = [this](const fs::path& source, const fs::path& output,
                                 const std::shared_ptr<OutputSink>&) {
            ++treesRun;
            engines::treebridge::PhylogenyApproximation job(source.string());
            job.tree_file = output;
            job.log = capture;
            job.run();
        };
        hooks.task = [this](int, int, const std::string& text) { tasks.push_back(text); };
    }

    ExportExtras extras;
    ExportHooks hooks;
    std::vector<std::string> tasks;
    int treesRun = 0;
};

// A Newick tree over exactly these leaves.
void expectTree(const std::string& text, const std::vector<std::string>& leaves) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[text.find_last_not_of('\n')], ';') << text;
    for (const auto& leaf : leaves)
        EXPECT_NE(text.find(leaf), std::string::npos) << leaf << " missing from " << text;
    EXPECT_EQ(text.find("s6"), std::string::npos) << "the excluded sample is in " << text;
}

TEST_F(ExportExtrasRun, ExclusionAndBothTreesInEveryContainer) {
    const std::vector<std::string> five{"s1", "s2", "s3", "s4", "s5"};
    struct Case {
        FileType type;
        std::string target;
    };
    for (const auto& c : {Case{FileType::File, "out.fas"}, Case{FileType::Directory, "out"},
                          Case{FileType::ZipArchive, "out.zip"}}) {
        SCOPED_TRACE(c.target);
        tasks.clear();
        treesRun = 0;
        auto writer = get_writer(c.type, FileFormat::Fasta);
        const auto target = dir / c.target;
        const auto result = run_export(plan(), *writer, target, hooks, extras);
        EXPECT_EQ(tasks, (std::vector<std::string>{
                             "Step 1/4: Excluding samples", "Step 2/4: Exporting sequences",
                             "Step 3/4: Phylogeny preparation", "Step 4/4: Phylogeny calculation"}));
        // The concatenation, COI and 16S; rag1 is too small and named in the log.
        EXPECT_EQ(result.trees, 3);
        EXPECT_EQ(treesRun, 3);
        EXPECT_NE(capture->text.find("rag1: fewer than three sequences, no tree calculated."),
                  std::string::npos);
        EXPECT_NE(capture->text.find("Excluded samples:\n- s6\n"), std::string::npos) << capture->text;
        EXPECT_NE(capture->text.find("- by site: True 90.0\n- by marker: False 90.0\n"), std::string::npos);

        std::map<std::string, std::string> files;
        if (c.type == FileType::ZipArchive) {
            auto archive = ZipArchive::open(target);
            ZipPath root(archive);
            for (const auto& name : archive->entry_names())
                files[name] = (root / name).read_text();
        } else {
            for (const auto& name : entries(target))
                files[name] = read_file(target / name);
        }
        std::set<std::string> names;
        for (const auto& [name, text] : files)
            names.insert(name);
        if (c.type == FileType::File) {
            // A single file becomes a folder holding the alignment under the base name.
            EXPECT_EQ(names, (std::set<std::string>{"seqs.fas", "seqs.tre", "COI.tre", "16S.tre"}));
            EXPECT_EQ(files["seqs.fas"].find("s6"), std::string::npos);
        } else {
            EXPECT_EQ(names, (std::set<std::string>{"COI.fas", "16S.fas", "rag1.fas", "seqs.tre", "COI.tre",
                                                    "16S.tre"}));
            EXPECT_EQ(files["COI.fas"].find("s6"), std::string::npos);
        }
        expectTree(files["seqs.tre"], five);
        expectTree(files["COI.tre"], five);
        expectTree(files["16S.tre"], five);
        // Nothing beside the target: no staged sibling, no temporary folder left behind.
        EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"in", c.target}));
        fs::remove_all(target);
    }
}

TEST_F(ExportExtrasRun, AMarkerNamedAsTheExportIsRefusedBeforeAnyTree) {
    // Its tree and the concatenated tree would both be COI.tre: one would be lost.
    extras.basename = "COI";
    for (FileType type : {FileType::File, FileType::Directory, FileType::ZipArchive}) {
        auto writer = get_writer(type, FileFormat::Fasta);
        try {
            run_export(plan(), *writer, dir / "out", hooks, extras);
            ADD_FAILURE() << "no error";
        } catch (const ValueError& error) {
            EXPECT_NE(std::string(error.what()).find("'COI.tre'"), std::string::npos) << error.what();
        }
        EXPECT_EQ(treesRun, 0);
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"in"});
    }
}

TEST_F(ExportExtrasRun, AFailedTreeLeavesNothingAtTheDestination) {
    extras.exclusion.by_site = false;
    extras.tree_concat = false;
    extras.fasttree = [](const fs::path&, const fs::path&, const std::shared_ptr<OutputSink>&) {
        throw engines::treebridge::FastTreeError("FastTree internal error, please check logs.");
    };
    auto writer = get_writer(FileType::File, FileFormat::Fasta);
    EXPECT_THROW(run_export(plan(), *writer, dir / "out.fas", hooks, extras),
                 engines::treebridge::FastTreeError);
    EXPECT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks.front(), "Step 1/3: Exporting sequences");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"in"});
}

TEST(ExportWithValidation, KnownAnswersOfAPreparedDataset) {
    // COI: s5 differs from four identical sequences (the outlier); 16S: s6 has only gaps (excluded
    // by site, which leaves the marker "gaps" with nothing); X: x1 to x3 share nothing with the s
    // samples (a second group).
    TempDir dir;
    Concatenation data;
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"COI.fas", ">s1\nACGTACGT\n>s2\nACGTACGT\n>s3\nACGTACGT\n>s4\nACGTACGT\n>s5\nACGTACGA\n"},
             {"16S.fas", ">s1\nGGATCC\n>s2\nGGATCA\n>s3\nGCATCA\n>s4\nGCTTCA\n>s5\nCCTTCA\n>s6\n------\n"},
             {"gaps.fas", ">s6\n----\n"},
             {"X.fas", ">x1\nTTTACG\n>x2\nTTTACC\n>x3\nTATACC\n"}})
        data.add_file(file_info_from_path(dir.write("in/" + name, text), data.samples));
    MarkerCache align{"concat_mafft_cache_"};
    const auto plan = export_plan(data, &align, true, nullptr, {});
    auto capture = std::make_shared<Capture>();
    Redirect quiet(capture);
    DiagnoserParams params;
    params.outliers = true;
    Diagnoser diagnoser(params,
                        fs::path(LOOMSET_TEST_DATA_DIR) / ".." / ".." / "gui" / "docs" / "diagnoser.json");
    const auto target = dir / "out";
    diagnoser.filename = target.string();
    ExportExtras extras;
    extras.diagnoser = &diagnoser;
    extras.exclusion.by_site = true;
    extras.tree_markers = true;
    extras.fasttree = [&](const fs::path& source, const fs::path& output,
                          const std::shared_ptr<OutputSink>&) {
        engines::treebridge::PhylogenyApproximation job(source.string());
        job.tree_file = output;
        job.log = capture;
        job.run();
    };
    auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
    const auto result = run_export(plan, *writer, target, {}, extras);

    // The excluded sample is named and gone; the marker it alone held is named and left out.
    EXPECT_NE(capture->text.find("Excluded samples:\n- s6\n"), std::string::npos) << capture->text;
    EXPECT_EQ(result.dropped, std::vector<std::string>{"gaps"});
    EXPECT_EQ(entries(target),
              (std::set<std::string>{"COI.fas", "16S.fas", "X.fas", "COI.tre", "16S.tre", "X.tre"}));
    EXPECT_EQ(result.trees, 3);
    EXPECT_EQ(read_file(target / "16S.fas").find("s6"), std::string::npos);

    // The findings, as the files they save.
    const auto log = diagnoser.get_record_log();
    std::map<std::string, std::string> saved;
    for (const auto& record : log) {
        if (!record.data) continue;
        record.data->export_to(dir / record.data->export_name());
        saved[record.data->export_name()] = read_file(dir / record.data->export_name());
    }
    EXPECT_EQ(saved["out_disjoint_groups.txt"],
              "Group 1\n-------------\ns1\ns2\ns3\ns4\ns5\n\nGroup 2\n-------------\nx1\nx2\nx3\n\n");
    EXPECT_EQ(saved["out_outliers.txt"].rfind("COI\n-------------\ns5\n\n", 0), 0u)
        << saved["out_outliers.txt"];
    EXPECT_EQ(saved["out_no_overlap_pairs.txt"].substr(0, 6), "s1\tx1\n");
    // Each input file once in the per-file table, though it was read in three passes.
    const auto report = diagnoser.get_summary_report();
    ASSERT_TRUE(report);
    EXPECT_EQ(dynamic_cast<const RecordByInput&>(*report->by_input.data).data.size(), 4u);
}

}  // namespace
}  // namespace loomset::gui::model
