/*
 * Runs nexus::dataframe_from_path on small NEXUS texts and checks the genes it returns, the
 * warnings it prints and the errors it throws. Most tests build a text, often with file(), and
 * pass it to read(), which writes it to a temporary file and hands back the frame together with
 * the captured output. Tests that need the path, because a message contains it or the gene is
 * named after the file, do these steps themselves. The inputs lead to three outcomes: one gene per
 * charset, one gene for the whole matrix, or no gene at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/formats/format_error.h"
#include "library/formats/nexus.h"
#include "library/model/model_test_helpers.h"
#include "nexus_test_helpers.h"
#include "support/test_support.h"

namespace loomset {
namespace {

using Texts = std::vector<std::string>;

// Compared as part of the complete output, final line end included, so an additional message would
// fail the test as well.
constexpr const char* kSingleGeneWarning =
    "Several blocks of sequences in interleaved format detected, but character sets missing or wrongly "
    "specified. All sequences will be read in as a single gene.\n";

// The tests unpack this with structured bindings, which go by position: the frame first, then the
// printed text.
struct Read {
    GeneDataFrame frame;
    std::string printed;
};

// The file is always in.nex, which is why a matrix without usable charsets gives a gene named
// "in". The capture starts after the file is written and before the reader runs, so it covers the
// reader's output.
Read read(const std::string& content) {
    testing::TempDir dir;
    auto path = dir.write("in.nex", content);
    testing::CapturedOutput output;
    auto frame = nexus::dataframe_from_path(path);
    return {std::move(frame), output.text()};
}

// A DATA block with the given ntax and matrix lines, and a SETS block with `sets`.
std::string file(const std::string& matrix, const std::string& sets = "", int ntax = 2) {
    return "#NEXUS\nbegin data;\ndimensions ntax=" + std::to_string(ntax) +
           " nchar=9;\nformat datatype=dna missing=? gap=- interleave=yes;\nmatrix\n" + matrix + ";\nend;\n" +
           (sets.empty() ? "" : "begin sets;\n" + sets + "end;\n");
}

// The first block is three columns wide and matches A = 1-3, the second has two and matches B =
// 4-5. B is declared first, yet A is the first gene. The samples keep the order of the matrix, s2
// before s1, and are not sorted.
TEST(NexusReader, BlocksBecomeTheGenesOfTheCharsets) {
    auto [frame, printed] =
        read(file("s2 ACG\ns1 A-?\n\ns2 GG\ns1 TT\n", "charset B = 4-5;\ncharset A = 1-3;\n"));
    EXPECT_EQ(printed, "");
    EXPECT_EQ(frame.genes(), (Texts{"A", "B"}));
    auto a = frame.gene("A");
    EXPECT_EQ(testing::seqids(a.column()), (Texts{"s2", "s1"}));
    EXPECT_EQ(a.column().levels(), Texts{"seqid"});
    EXPECT_EQ(testing::texts(a.column()), (Texts{"ACG", "A-?"}));
    EXPECT_EQ(testing::texts(frame.gene("B").column()), (Texts{"GG", "TT"}));
    // "?" adds "??" and "-" adds "--"; every gene gets them.
    EXPECT_EQ(a.missing, "??");
    EXPECT_EQ(a.gap, "--");
    EXPECT_EQ(frame.gene("B").missing, "??");
}

// After the name, the pieces of a row are joined without their spaces and the bracketed comment is
// dropped: "ACG TA [3] C" gives ACGTAC. The quotes keep the space in 'Rana temporaria' from ending
// the name.
TEST(NexusReader, PiecesOfALineAreJoinedAndQuotedNamesKept) {
    auto [frame, printed] =
        read(file("'Rana temporaria' ACG TA [3] C\nBufo ACGTAC\n", "charset COI = 1-6;\n"));
    auto coi = frame.gene("COI");
    EXPECT_EQ(testing::seqids(coi.column()), (Texts{"Rana temporaria", "Bufo"}));
    EXPECT_EQ(testing::texts(coi.column()), (Texts{"ACGTAC", "ACGTAC"}));
}

TEST(NexusReader, MissingAndNucleotideKeywords) {
    auto text =
        "#NEXUS\nbegin data;\ndimensions ntax=1;\nFORMAT DataType=Mixed(Nucleotide:1-2) MISSING=n "
        "Missing=? GAP=*\n interleave=yes;\nmatrix\ns1 AC\n;\nend;\n";
    auto [frame, printed] = read(text);
    auto gene = frame.gene("in");
    EXPECT_EQ(gene.missing, "Nn??");
    EXPECT_EQ(gene.gap, "**");
    EXPECT_EQ(testing::texts(gene.column()), Texts{"AC"});
}

// Without matching charsets, all blocks are one gene named after the file (its name without
// the last extension), as a FASTA file's gene is; a sample that lacks a piece in any block
// gets no sequence. Only several blocks that the charsets do not name are warned about:
// one block without charsets is simply a single-marker file.
TEST(NexusReader, SingleGeneFallback) {
    struct Case {
        std::string what;
        std::string content;
        Texts ids;
        Texts sequences;
        std::string printed;  // {file} stands for the file's path
    };
    // Unlike the warning for several blocks, this one contains the path, which differs on every
    // run, so it holds a placeholder that is filled in below.
    const std::string single_block =
        "{file}: the character sets do not match the matrix, which has a single block; all sequences are "
        "read in as a single gene named 'COI.final'\n";
    // Charsets with a "\3" step, the codon sets, neither name genes nor cause a warning. Other
    // charsets must fit the blocks in number, width and position: blocks of 2 and 2 columns do not
    // fit 1-2 and 4-5, because the second block starts at column 3. In the fallback the blocks are
    // joined per sample, AC and AA giving ACAA for s1.
    const std::vector<Case> cases = {
        {"one block, no SETS", file("s1 AC\ns2 GT\n"), {"s1", "s2"}, {"AC", "GT"}, ""},
        {"codon sets only",
         file("s1 ACG\ns2 GTT\n", "charset COI_1st = 1-3\\3;\ncharset COI_2nd = 2-3\\3;\n"),
         {"s1", "s2"},
         {"ACG", "GTT"},
         ""},
        {"two blocks, no SETS",
         file("s1 AC\ns2 GT\n\ns1 A\ns2 C\n"),
         {"s1", "s2"},
         {"ACA", "GTC"},
         kSingleGeneWarning},
        {"fewer charsets than blocks",
         file("s1 AC\ns2 GT\ns1 A\ns2 C\n", "charset A = 1-2;\n"),
         {"s1", "s2"},
         {"ACA", "GTC"},
         kSingleGeneWarning},
        {"a block longer than its charset",
         file("s1 ACG\ns2 GTT\ns1 AA\ns2 CC\n", "charset A = 1-2;\ncharset B = 3-5;\n"),
         {"s1", "s2"},
         {"ACGAA", "GTTCC"},
         kSingleGeneWarning},
        {"a charset not where its block is",
         file("s1 AC\ns2 GT\ns1 AA\ns2 CC\n", "charset A = 1-2;\ncharset B = 4-5;\n"),
         {"s1", "s2"},
         {"ACAA", "GTCC"},
         kSingleGeneWarning},
        {"one sequential block, two charsets",
         file("s1 ACGT\ns2 GTTA\n", "charset A = 1-2;\ncharset B = 3-4;\n"),
         {"s1", "s2"},
         {"ACGT", "GTTA"},
         single_block},
        {"ragged block",
         file("s1 AC\ns2 G\n", "charset A = 1-2;\n"),
         {"s1", "s2"},
         {"AC", "G"},
         single_block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        // A name with two dots shows that only ".nex" is removed and the gene is called
        // "COI.final".
        auto path = dir.write("COI.final.nex", c.content);
        testing::CapturedOutput output;
        auto frame = nexus::dataframe_from_path(path);
        std::string printed = c.printed;
        // 6 is the length of "{file}". Cases without the placeholder keep their text as it is.
        if (auto at = printed.find("{file}"); at != std::string::npos) printed.replace(at, 6, path.string());
        EXPECT_EQ(output.text(), printed);
        // An ASSERT because the next line asks for this gene by name; a failure ends the whole
        // test, including the cases still to come.
        ASSERT_EQ(frame.genes(), Texts{"COI.final"});
        auto gene = frame.gene("COI.final");
        EXPECT_EQ(testing::seqids(gene.column()), c.ids);
        EXPECT_EQ(testing::texts(gene.column()), c.sequences);
    }
}

// The first block fixes the samples; later blocks may list them in another order.
TEST(NexusReader, LaterBlocksFollowTheFirstBlocksSamples) {
    // The second block lists zz, s2, s1, but its rows are matched by name, so B comes out as G, A,
    // C in the order s1, s2, zz. The one-column charset is written 3-3, since a single number is
    // refused as a position.
    auto [frame, printed] =
        read(file("s1 AC\ns2 GT\nzz CC\n\nzz C\ns2 A\ns1 G\n", "charset A = 1-2;\ncharset B = 3-3;\n", 3));
    EXPECT_EQ(printed, "");
    EXPECT_EQ(testing::seqids(frame.gene("B").column()), (Texts{"s1", "s2", "zz"}));
    EXPECT_EQ(testing::texts(frame.gene("B").column()), (Texts{"G", "A", "C"}));
}

// Matrices that are passed over are named with the file, the line and the reason, since
// the file then yields fewer markers (or none) than it holds.
TEST(NexusReader, WhatIsNotReadYieldsNoGenesAndSaysWhy) {
    struct Case {
        std::string content;
        std::string warning;  // after "{file}, "
    };
    // The common end of the three warnings; a change to that wording is made here once.
    const std::string left_out = ", so its sequences are left out\n";
    const std::vector<Case> cases = {
        // As Mesquite and DendroPy write them.
        {"#NEXUS\nbegin taxa;\ndimensions ntax=1;\ntaxlabels s1;\nend;\nbegin characters;\n"
         "dimensions nchar=2;\nformat datatype=dna;\nmatrix\ns1 AC\n;\nend;\n",
         "line 9: the matrix in block characters is not read (only DATA blocks are)" + left_out},
        {"#NEXUS\nbegin data;\ndimensions ntax=1;\nformat datatype=standard;\nmatrix\ns1 01\n;\nend;\n",
         "line 5: the matrix is not read because FORMAT declares no DATATYPE of DNA, RNA, nucleotide or "
         "protein data" +
             left_out},
        {"#NEXUS\nbegin data;\nformat datatype=dna;\nmatrix\ns1 AC\n;\nend;\n",
         "line 4: the matrix is not read because DIMENSIONS gives no NTAX" + left_out},
        {"#NEXUS\n", ""},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        auto path = dir.write("in.nex", c.content);
        testing::CapturedOutput output;
        auto frame = nexus::dataframe_from_path(path);
        EXPECT_TRUE(frame.genes().empty()) << c.content;
        EXPECT_EQ(frame.row_count(), 0u) << c.content;
        // The bare "#NEXUS" case has no warning, and then nothing at all may be printed, not even
        // the path.
        std::string expected = c.warning.empty() ? "" : path.string() + ", " + c.warning;
        if (expected.empty()) {
            EXPECT_EQ(output.text(), "") << c.content;
        } else {
            // Looks for the warning inside the output instead of comparing all of it, so other
            // messages may stand beside it.
            EXPECT_NE(output.text().find(expected), std::string::npos) << output.text();
        }
    }
}

// Other programs write a bare "interleave" (and "#nexus"); IQ-TREE needs it bare. Protein
// matrices are read as well as nucleotides.
TEST(NexusReader, BareInterleaveLowerCaseHeaderAndProtein) {
    auto [frame, printed] = read(
        "#nexus\nbegin data;\ndimensions ntax=2;\nformat datatype=protein interleave missing=? gap=-;\n"
        "matrix\ns1 MKL\ns2 M-?\n\ns1 VV\ns2 QQ\n;\nend;\nbegin sets;\ncharset A = 1-3;\n"
        "charset B = 4-5;\nend;\n");
    EXPECT_EQ(printed, "");
    EXPECT_EQ(frame.genes(), (Texts{"A", "B"}));
    EXPECT_EQ(testing::texts(frame.gene("A").column()), (Texts{"MKL", "M-?"}));
    EXPECT_EQ(frame.gene("A").missing, "??");
    EXPECT_EQ(frame.gene("A").gap, "--");
    // The bare word may also end the command.
    auto [last, quiet] = read(
        "#NEXUS\nbegin data;\ndimensions ntax=1;\nformat missing=? gap=- datatype=dna interleave;\n"
        "matrix\ns1 AC\n;\nend;\n");
    // Here nothing follows "interleave" in the command. Other keywords at that place, such as
    // "format missing;", are an error.
    EXPECT_EQ(testing::texts(last.gene("in").column()), Texts{"AC"});
}

TEST(NexusReader, DataBlockWithoutMatrixStaysToDo) {
    // The first DATA block has no matrix and is passed over without an error. The charset stands
    // before the matrix it describes and still names the gene, so charsets and blocks are matched
    // regardless of their order in the file.
    auto content =
        "#NEXUS\nbegin data;\nend;\nbegin sets;\ncharset A = 1-2;\nend;\n"
        "begin data;\ndimensions ntax=1;\nformat datatype=dna;\nmatrix\ns1 AC\n;\nend;\n";
    auto [frame, printed] = read(content);
    EXPECT_EQ(frame.genes(), Texts{"A"});
}

// Each command is named once, when the file is done, in the order first met, with its count
// when it occurred more than once: a file may hold hundreds of TAXSETs.
TEST(NexusReader, OtherCommandsAreSkippedWithAWarning) {
    // A_1st is a codon set and makes no gene beside A. TAXSET and TREE are each met once, so their
    // lines have no count.
    auto content = file("s1 AC\ns2 GT\n", "charset A = 1-2;\ncharset A_1st = 1-2\\3;\ntaxset t = s1;\n") +
                   "begin trees;\ntree t = (s1,s2);\nend;\n";
    auto [frame, printed] = read(content);
    EXPECT_EQ(printed, "Unknown NEXUS command taxset\nUnknown NEXUS command tree\n");
    EXPECT_EQ(frame.genes(), Texts{"A"});

    // "TAXSET" and "taxset" are counted as one command, which makes three. Charset A covers only
    // the first of the two blocks, so the fallback to a single gene is also triggered, and its
    // warning has to come last.
    auto repeated =
        "#NEXUS\nbegin data;\noptions gapmode=missing;\ndimensions ntax=2;\n"
        "format datatype=dna missing=? gap=-;\nmatrix\ns1 AC\ns2 GT\n\ns1 A\ns2 C\n;\nend;\n"
        "begin sets;\ntaxset t1 = s1;\nTAXSET t2 = s2;\ncharset A = 1-2;\ntaxset t3 = s1 s2;\n"
        "end;\nbegin trees;\ntree a = (s1,s2);\ntree b = (s2,s1);\nend;\n";
    auto [single, said] = read(repeated);
    // After the whole file: the unknown commands, then the fallback to one gene.
    EXPECT_EQ(said,
              "Unknown NEXUS command options\nUnknown NEXUS command taxset (3 times)\n"
              "Unknown NEXUS command tree (2 times)\n" +
                  std::string(kSingleGeneWarning));
    EXPECT_EQ(single.genes(), Texts{"in"});
}

TEST(NexusReader, ErrorsNameFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"#nexsu\n", ", line 1: The input file is not a nexus file"},
        {"#NEX", ", line 1: The input file is not a nexus file"},
        {"#NEXUS\nbegin data;\n[open [nested]\n", ", line 3: Nexus: EOF inside a comment"},
        {"#NEXUS\nbegin 'data;\n", ", line 2: Nexus: EOF inside a quoted value"},
        {"#NEXUS\nbegin data;\nformat datatype=dna\n", ", line 3: Nexus: EOF inside a command"},
        {"#NEXUS\nformat missing;", ", line 2: Nexus: 'missing' in 'format' has no '=' and value"},
        {"#NEXUS\nformat datatype=dna gap=\n;", ", line 2: Nexus: 'gap' in 'format' has no '=' and value"},
        {"#NEXUS\n\ndimensions nchar=3 NTAX;",
         ", line 3: Nexus: 'NTAX' in 'dimensions' has no '=' and value"},
        {"#NEXUS\ndimensions ntax=-2;", ", line 2: Nexus: ntax=-2 is not a possible number of samples"},
        {"#NEXUS\nbegin sets;\ncharset COI = 1 - 658;\nend;",
         ", line 3: Invalid arguments for 'charset': ('COI', '=', '1', '-', '658')"},
        {"#NEXUS\nbegin sets;\ncharset COI;\nend;", ", line 3: Invalid arguments for 'charset': ('COI',)"},
        {"#NEXUS\nbegin sets;\ncharset 'it''s' 1-2 x;\nend;",
         ", line 3: Invalid arguments for 'charset': (\"it's\", '1-2', 'x')"},
        {"#NEXUS\nbegin sets;\ncharset COI = abc;\nend;", ", line 3: Invalid charset position: 'abc'"},
        {"#NEXUS\nbegin sets;\ncharset COI = 12;\nend;", ", line 3: Invalid charset position: '12'"},
        {file("s1 AC\ns2 GT\ns1 AC\n"),
         ", line 8: Nexus: the matrix ends inside interleave block 2, which has 1 of its 2 lines (ntax)"},
        {file("s1 AC\ns1 GT\n"),
         ", line 7: Nexus: sample 's1' occurs twice in interleave block 1 of the matrix "
         "(lines 6 and 7)"},
        {file("s1 AC\ns2 GT\n\ns2 AC\ns2 GT\n"),
         ", line 10: Nexus: sample 's2' occurs twice in interleave block 2 of the matrix (lines 9 and 10)"},
        {"#NEXUS\nbegin data;\ndimensions ntax=0;\nformat datatype=dna;\nmatrix\ns1 AC\n;\nend;",
         ", line 6: Nexus: the matrix has rows, but ntax is 0"},
        {"#NEXUS\nbegin data;\ndimensions ntax=2;\nformat datatype=dna matchchar=.;\nmatrix\ns1 ACGT\ns2 "
         "..C.\n;",
         ", line 4: Nexus: FORMAT declares MATCHCHAR=., which is not supported"},
        {file("s1 AC\ns2 GT\n\ns2 A\ns3 C\n"),
         ", line 10: Nexus: sample 's3' of interleave block 2 is not in the first block of the matrix"},
        {file("s1 A(CT)G\ns2 ACG\n"),
         ", line 6: Nexus: sample 's1' has a polymorphism or uncertainty set ('(CT)'), which cannot be read "
         "as one character"},
        {file("s1 ACG\ns2 ACG\n\ns1 AC\n'Bufo bufo' A {AG}\n"),
         ", line 10: Nexus: sample 'Bufo bufo' has a polymorphism or uncertainty set ('{AG}')"},
        {file("s1 ACG\ns2 AC (0,1)\n"),
         ", line 7: Nexus: sample 's2' has a polymorphism or uncertainty set ('(0,1)')"},
        {file("s1 AC\ns2 GT\ns1 A\ns2 C\n", "charset A = 1-2;\ncharset A = 3-3;\n"),
         ", line 14: Nexus: two character sets are named 'A' (lines 13 and 14)"},
    };
    testing::TempDir dir;
    int n = 0;
    for (const auto& [content, message] : cases) {
        auto path = dir.write("t" + std::to_string(n++) + ".nex", content);
        // Holds back warnings printed before the error, so that they do not clutter the test's own
        // output. Nothing reads it.
        testing::CapturedOutput quiet;
        try {
            nexus::dataframe_from_path(path);
            ADD_FAILURE() << "no error for " << content;
        } catch (const FormatError& e) {
            // The path and the expected text together must be the beginning of the message, which
            // fixes the line number too; whatever follows is left open.
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + message, 0), 0u) << e.what();
        }
    }
}

// Keywords not followed by "=" pass over the next token, except a bare "interleave"; values
// that are not counts are ignored, so no matrix is read.
TEST(NexusReader, LooseKeywords) {
    // "two" is not a count, so NTAX stays unset and the matrix is passed over, without an error.
    auto [frame, printed] = read(
        "#NEXUS\nbegin data;\ndimensions ntax=two;\nformat datatype=dna interleave "
        "missing=?;\nmatrix\ns1 AC\n;\nend;\n");
    EXPECT_TRUE(frame.genes().empty());
    // The first "missing" has no "=" and passes over "?". The bare "interleave" passes over
    // nothing, so "missing=N" right after it is still read and gives "Nn".
    auto [passed, quiet] = read(
        "#NEXUS\nbegin data;\ndimensions ntax=1;\nformat datatype=dna missing ? interleave "
        "missing=N gap=-;\nmatrix\ns1 AC\n;\nend;\n");
    auto gene = passed.gene("in");
    EXPECT_EQ(gene.missing, "Nn");  // the first "missing" passed over its "?"
    EXPECT_EQ(gene.gap, "--");
}

}  // namespace
}  // namespace loomset
