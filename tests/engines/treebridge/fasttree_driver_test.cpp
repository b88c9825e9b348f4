// The FastTree driver: the parameter tree, its mapping onto fasttree's options, and trees
// computed by Debian's real fasttree on small alignments.

#include <gtest/gtest.h>

#include "../alnbridge/driver_support.h"
#include "../alnbridge/random_alignment.h"
#include "engines/runner/program_run.h"
#include "engines/treebridge/phylogeny_approximation.h"
#include "support/test_support.h"

namespace loomset::engines::treebridge {
namespace {

namespace fs = std::filesystem;
using loomset::testing::StringSink;
using loomset::testing::TempDir;

// An aligned FASTA text: related sequences padded to one length with gaps.
std::string aligned_fasta(int count, int length, unsigned seed, const std::string& alphabet) {
    // The generator may return rows of unequal length, so a first pass finds the longest one and
    // uses it as the common width, instead of relying on length.
    auto records = loomset::testing::related_sequences(count, length, seed, alphabet);
    std::size_t longest = 0;
    for (const auto& r : records)
        longest = std::max(longest, r.sequence.size());
    // As longest is the maximum, resize can only add gaps at the end of a row and never cuts
    // residues.
    for (auto& r : records)
        r.sequence.resize(longest, '-');
    return loomset::testing::to_fasta(records);
}

// Checks the form of a Newick text, not its topology or branch lengths: it opens with a bracket,
// ends with a semicolon and newline, and holds the leaves seq0 to seq(count-1).
void expect_newick_with(const std::string& tree, int count) {
    // The fatal check protects the substr below: on a shorter text the unsigned size() - 2 would
    // wrap round and substr would throw.
    ASSERT_GE(tree.size(), 2u);
    EXPECT_EQ(tree.substr(tree.size() - 2), ";\n");
    EXPECT_EQ(tree[0], '(');
    // The colon closes the name, so with 12 sequences a search for "seq1:" cannot be satisfied by
    // "seq10:" or "seq11:".
    for (int i = 0; i < count; ++i)
        EXPECT_NE(tree.find("seq" + std::to_string(i) + ":"), std::string::npos);
}

// Flattens the groups and fields, in declared order, to group.field=default strings, so that a
// renamed, moved or re-defaulted field fails in a single comparison.
TEST(FastTreeParams, DeclaredTree) {
    const auto& layout = FastTreeParams::layout();
    // Fatal, because layout[1] and layout[2] are indexed further down.
    ASSERT_EQ(layout.size(), 3u);
    std::vector<std::string> keys;
    for (const auto& g : layout)
        for (const auto& f : g.fields)
            keys.push_back(g.key + "." + f.key + "=" + f.default_value);
    EXPECT_EQ(keys, (std::vector<std::string>{"sequence.ncodes=4", "sequence.pseudo=no", "sequence.quote=no",
                                              "model.ml_model=jtt", "model.ncat=20", "model.second=yes",
                                              "model.fastest=yes", "topology.support=yes", "topology.spr=2",
                                              "topology.mlnni=-1", "topology.exhaustive=no"}));
    EXPECT_EQ(layout[1].label, "Model Options");
    EXPECT_EQ(layout[2].label, "Topology Refinement");
    // Field 1 of group 1 is model.ncat. Its minimum of 1 is a working value: the mapping turns it
    // into -nocat.
    EXPECT_EQ(layout[1].fields[1].minimum, 1);
    EXPECT_EQ(layout[1].fields[1].help,
              "The number of rate categories of sites.\nEnter 1 for no CAT model (default 20).");
    // The argument is the number of codes, 4 for nucleotides and 20 for proteins. The order of the
    // list matters, since a model that does not fit gives way to the first one of its type.
    EXPECT_EQ(FastTreeParams::models_for(4).size(), 2u);
    EXPECT_EQ(FastTreeParams::models_for(20).front().key, "jtt");
}

// The values set here all differ from the declared defaults, so one that from_words failed to take
// up would show when the words are written out again.
TEST(FastTreeParams, WordsRoundTripAndBadValuesAreRefused) {
    FastTreeParams p;
    p.sequence.ncodes = 20;
    p.model.ml_model = "lg";
    p.model.ncat = 4;
    p.topology.mlnni = 0;
    p.topology.exhaustive = true;
    EXPECT_EQ(FastTreeParams::from_words(p.to_words()).to_words(), p.to_words());
    EXPECT_THROW(FastTreeParams::from_words({"model.ncat=x"}), ValueError);
    EXPECT_THROW(FastTreeParams::from_words({"model.colour=red"}), ValueError);
    // Zero is put straight into the struct, past from_words, so it is fasttree_options itself that
    // has to refuse a count below the minimum of 1.
    FastTreeParams zero;
    zero.model.ncat = 0;
    EXPECT_THROW(fasttree_options(zero), ValueError);
}

// One row of the mapping table: change edits freshly made parameters, words is the exact argument
// list in order, and model is the model really computed, which can differ from the one asked for.
struct MappingCase {
    const char* name;
    std::function<void(FastTreeParams&)> change;
    std::vector<std::string> words;
    const char* model;
};

TEST(FastTreeOptionsMapping, EachParameterOntoFastTreesOptions) {
    // What the default model and topology groups produce. Support switched on and mlnni at -1 add
    // no words of their own.
    const std::vector<std::string> base_tail = {"-cat", "20", "-fastest", "-2nd", "-spr", "2"};
    // Joins the leading words to a tail, where an empty tail stands for base_tail. So
    // with({"-nt"}) gives -nt -cat 20 -fastest -2nd -spr 2, and with({}) gives the default tail
    // alone.
    auto with = [&](std::vector<std::string> head, std::vector<std::string> tail = {}) {
        std::vector<std::string> w = std::move(head);
        if (tail.empty()) tail = base_tail;
        w.insert(w.end(), tail.begin(), tail.end());
        return w;
    };
    const MappingCase cases[] = {
        {"defaults: jtt with nucleotides computes JC", [](FastTreeParams&) {}, with({"-nt"}), "jc"},
        {"gtr", [](FastTreeParams& p) { p.model.ml_model = "gtr"; }, with({"-nt", "-gtr"}), "gtr"},
        {"protein jtt", [](FastTreeParams& p) { p.sequence.ncodes = 20; }, with({}), "jtt"},
        {"protein wag",
         [](FastTreeParams& p) {
             p.sequence.ncodes = 20;
             p.model.ml_model = "wag";
         },
         with({"-wag"}), "wag"},
        {"protein lg",
         [](FastTreeParams& p) {
             p.sequence.ncodes = 20;
             p.model.ml_model = "lg";
         },
         with({"-lg"}), "lg"},
        {"protein given gtr computes JTT",
         [](FastTreeParams& p) {
             // gtr is no protein model, so no model word is passed and the reported model is jtt,
             // the first in the protein list.
             p.sequence.ncodes = 20;
             p.model.ml_model = "gtr";
         },
         with({}), "jtt"},
        {"pseudo and quote",
         [](FastTreeParams& p) {
             p.sequence.pseudo = true;
             p.sequence.quote = true;
         },
         with({"-nt", "-pseudo", "-quote"}), "jc"},
        {"no CAT, no 2nd, not fastest",
         [](FastTreeParams& p) {
             // The switches are not symmetrical: ncat 1 replaces "-cat 20" by -nocat and
             // second=false writes -no2nd, while fastest=false merely leaves its word out.
             p.model.ncat = 1;
             p.model.second = false;
             p.model.fastest = false;
         },
         with({"-nt"}, {"-nocat", "-no2nd", "-spr", "2"}), "jc"},
        {"topology",
         [](FastTreeParams& p) {
             // An mlnni of 0 is a real setting and is written out, unlike the default -1. The
             // exhaustive switch yields two options, -slownni and -mlacc 2.
             p.topology.support = false;
             p.topology.spr = 4;
             p.topology.mlnni = 0;
             p.topology.exhaustive = true;
         },
         with({"-nt"}, {"-cat", "20", "-fastest", "-2nd", "-nosupport", "-spr", "4", "-mlnni", "0",
                        "-slownni", "-mlacc", "2"}),
         "jc"},
    };
    for (const auto& c : cases) {
        FastTreeParams p;
        c.change(p);
        FastTreeOptions o = fasttree_options(p);
        EXPECT_EQ(o.words, c.words) << c.name;
        EXPECT_EQ(o.model, c.model) << c.name;
    }
}

// Shows the precedence of fetch without running anything: an explicit tree_file wins over target,
// target gives a file called "tree" inside it, and with neither there is no path.
TEST(FastTreeDriver, FetchNamesTheTreeFile) {
    PhylogenyApproximation job("in.fa");
    EXPECT_FALSE(job.fetch());
    job.target = "/some/where";
    EXPECT_EQ(*job.fetch(), fs::path("/some/where/tree"));
    job.tree_file = "/else/where.tre";
    EXPECT_EQ(*job.fetch(), fs::path("/else/where.tre"));
}

TEST(FastTreeDriver, NucleotideAndProteinTrees) {
    struct Case {
        const char* alphabet;
        int ncodes;
        const char* model;
        // A phrase expected in the run's log, which proves that the chosen model was used and not
        // just accepted.
        const char* log_says;
    } cases[] = {
        {"ACGT", 4, "gtr", "Generalized Time-Reversible"},
        {"ACDEFGHIKLMNPQRSTVWY", 20, "wag", "Whelan-And-Goldman"},
    };
    for (const auto& c : cases) {
        // Each case gets a folder of its own, declared before the job so that it is destroyed
        // after it.
        TempDir dir;
        PhylogenyApproximation job(dir.write("aln.fa", aligned_fasta(12, 150, 3, c.alphabet)).string());
        job.param.sequence.ncodes = c.ncodes;
        job.param.model.ml_model = c.model;
        job.target = dir.path();
        auto log = std::make_shared<StringSink>();
        job.log = log;
        job.run();
        // With a target given, results is that same folder, and fetch then finds the tree under
        // it.
        EXPECT_EQ(*job.results, dir.path());
        expect_newick_with(loomset::testing::read_file(*job.fetch()), 12);
        EXPECT_NE(log->text().find(c.log_says), std::string::npos) << log->text();
    }
}

// Untouched options give jtt with a nucleotide alignment: the tree is a Jukes-Cantor tree, as
// the options view would have corrected it, and the log says so.
TEST(FastTreeDriver, AModelThatDoesNotFitComputesTheTypesFirstModel) {
    TempDir dir;
    PhylogenyApproximation job(dir.write("aln.fa", aligned_fasta(8, 120, 5, "ACGT")).string());
    // tree_file alone is enough for a run; it does not make results available, as the last check
    // shows.
    job.tree_file = dir / "out.tre";
    auto log = std::make_shared<StringSink>();
    job.log = log;
    job.run();
    EXPECT_NE(log->text().find("ML model jtt does not fit a nucleotide alignment: using JC."),
              std::string::npos);
    EXPECT_NE(log->text().find("Jukes-Cantor"), std::string::npos);
    expect_newick_with(loomset::testing::read_file(dir / "out.tre"), 8);
    EXPECT_FALSE(job.results);  // no target was set
}

// Covers three endings: a launch that succeeds in a folder the job provides, one where fasttree
// rejects its input, and a program that cannot be started.
TEST(FastTreeDriver, LaunchRunsInAChildAndTheEngineFailureIsTold) {
    TempDir dir;
    auto aln = dir.write("aln.fa", aligned_fasta(10, 100, 9, "ACGT"));
    // Declared outside the block so that the path can still be tested once the job is gone.
    fs::path target;
    {
        PhylogenyApproximation job(aln.string());
        job.log = std::make_shared<StringSink>();
        job.launch();
        target = *job.results;
        // rfind with position 0 looks only at the start of the name, which makes it a prefix test.
        EXPECT_EQ(target.filename().string().rfind("fasttree_", 0), 0u);
        EXPECT_EQ(*job.fetch(), target / "tree");
        expect_newick_with(loomset::testing::read_file(target / "tree"), 10);
    }
    // The folder goes away with the job when no target was set, so a caller has to read or copy
    // the tree while the job is alive.
    EXPECT_FALSE(fs::exists(target));

    PhylogenyApproximation bad(dir.write("bad.fa", "this is not an alignment\n").string());
    auto log = std::make_shared<StringSink>();
    bad.log = log;
    // The error is caught by hand because its text matters too: it only points to the logs, and
    // the cause has to be found there.
    try {
        bad.launch();
        FAIL() << "no error";
    } catch (const FastTreeError& e) {
        EXPECT_STREQ(e.what(), "FastTree internal error, please check logs.");
    }
    EXPECT_NE(log->text().find("Error"), std::string::npos);  // fasttree's own message reached the log
    EXPECT_FALSE(bad.results);

    // The alignment is a good one, so only the program path can fail. That gives an OSError, not
    // the FastTreeError of a run that went wrong.
    PhylogenyApproximation missing(aln.string());
    missing.program = dir / "no-fasttree";
    missing.target = dir.path();
    EXPECT_THROW(missing.run(), OSError);
}

// A tree file that cannot be written is not a fasttree that cannot start.
TEST(FastTreeDriver, ATreeFileThatCannotBeWrittenIsNamed) {
    TempDir dir;
    PhylogenyApproximation job(dir.write("aln.fa", aligned_fasta(4, 40, 1, "ACGT")).string());
    // The folder "gone" is never created, so opening the file in it fails.
    job.tree_file = dir / "gone" / "out.tre";
    job.log = std::make_shared<StringSink>();
    try {
        job.run();
        FAIL() << "ran without a place for its tree";
    } catch (const OSError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot prepare the standard output of " + job.program.string() +
                                             ": " + job.tree_file->string() + ": No such file or directory");
    }
}

TEST(FastTreeQuick, PrintsTheTreeAndRawPassesItsWords) {
    TempDir dir;
    auto aln = dir.write("aln.fa", aligned_fasta(6, 80, 2, "ACGT"));
    // The same seed is used for quick and raw, which makes their trees comparable character by
    // character.
    quick(aln.string(), dir / "q.tre", {"-nt", "-seed", "7"});
    std::string tree = loomset::testing::read_file(dir / "q.tre");
    ASSERT_GE(tree.size(), 3u);
    // The tree's own line end is followed by one more newline from quick, which is why one is
    // added to the raw text in the comparison below.
    EXPECT_EQ(tree.substr(tree.size() - 3), ";\n\n");
    EXPECT_EQ(raw({"-nt", "-quiet", "-seed", "7", "-out", (dir / "raw.tre").string(), aln.string()}), 0);
    EXPECT_EQ(loomset::testing::read_file(dir / "raw.tre") + "\n", tree);
    // raw reports a failed run through its return value, so callers must look at it and not wait
    // for an exception.
    EXPECT_NE(raw({"-quiet", "-nt", (dir / "absent.fa").string()}), 0);
}

}  // namespace
}  // namespace loomset::engines::treebridge
