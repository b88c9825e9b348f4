#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/formats/format_error.h"
#include "library/formats/nexus.h"
#include "nexus_test_helpers.h"
#include "support/test_support.h"

namespace loomset {
namespace {

using testing::nexus_gene;
using testing::stream_of;

std::string write(std::vector<GeneSeries> genes, Justification justification = Justification::Left,
                  const std::string& separator = " ", bool full = false) {
    testing::TempDir dir;
    auto path = dir / "out.nex";
    nexus::stream_to_path(stream_of(std::move(genes)), path, justification, separator, full);
    return testing::read_file(path);
}

TEST(NexusWriter, WholeFileOfTwoGenes) {
    auto a = nexus_gene("A", {"s1", "s2"}, {"ACG", "A-?"});
    auto b = nexus_gene("B", {"s1", "s2"}, {"GG", "TT"});
    for (auto* gene : {&a, &b}) {
        gene->missing = "?";
        gene->gap = "-";
    }
    EXPECT_EQ(write({a, b}),
              "#NEXUS\n"
              "\n"
              "BEGIN DATA;\n"
              "\n"
              "Dimensions Nchar=5 Ntax=2;\n"
              "Format Datatype=DNA Missing=? Gap=- Interleave;\n"
              "Matrix\n"
              "\n"
              "s1 ACG\n"
              "s2 A-?\n"
              "\n"
              "s1 GG\n"
              "s2 TT\n"
              "\n"
              ";\n"
              "END;\n"
              "\n"
              "\n"
              "BEGIN SETS;\n"
              "\n"
              "charset A = 1-3;\n"
              "charset B = 4-5;\n"
              "\n"
              "END;\n");
}

TEST(NexusWriter, NoGenes) {
    EXPECT_EQ(
        write({}),
        "#NEXUS\n\nBEGIN DATA;\n\nDimensions Nchar=0 Ntax=0;\nFormat Datatype=DNA Interleave;\nMatrix\n\n"
        ";\nEND;\n\n\nBEGIN SETS;\n\nEND;\n");
    // With full markers the charset list is always closed by a blank line.
    EXPECT_NE(write({}, Justification::Left, " ", true).find("BEGIN SETS;\n\n\nEND;\n"), std::string::npos);
}

// One MISSING and one GAP out of the characters of all genes (upper-cased): "?" and "-"
// when some gene has them, else the highest. NEXUS readers refuse a second declaration or
// let it replace the first.
TEST(NexusWriter, FormatLineDeclaresOneMissingAndOneGapCharacter) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> genes;  // missing, gap
        std::string declared;
    };
    const std::vector<Case> cases = {
        {{{"Nn?", "-"}}, " Missing=? Gap=-"},  // read from FASTA, translation "Unchanged"
        {{{"Nn?", "-"}, {"?x", "*-"}}, " Missing=? Gap=-"},
        {{{"Nn", "*"}, {"x", "*"}}, " Missing=X Gap=*"},
        {{{"n", "*"}, {"n", "~"}}, " Missing=N Gap=~"},
        {{{"", ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        std::vector<GeneSeries> genes;
        for (const auto& [missing, gap] : c.genes) {
            genes.push_back(nexus_gene("m" + std::to_string(genes.size()), {"s1"}, {"ACGN"}));
            genes.back().missing = missing;
            genes.back().gap = gap;
        }
        auto text = write(genes);
        EXPECT_NE(text.find("\nFormat Datatype=DNA" + c.declared + " Interleave;\n"), std::string::npos)
            << text;
        // The data are left as they are.
        EXPECT_NE(text.find("\ns1 ACGN\n"), std::string::npos) << text;
    }
}

// IQ-TREE refuses lower-case ambiguity codes in NEXUS (of nucleotides: all but a, c, g, t,
// u; of amino acids: b, j, z), so they are written in upper case; every other character
// keeps its case. A marker without them is written as it is.
TEST(NexusWriter, LowerCaseAmbiguityCodesAreWrittenInUpperCase) {
    struct Case {
        std::vector<std::string> markers;  // one sequence each
        std::string datatype;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {{"acgtryswkmbdhvn-?", "ACGTN"}, "DNA", {"acgtRYSWKMBDHVN-?", "ACGTN"}},
        {{"acgtACGT", "ACGTn"}, "DNA", {"acgtACGT", "ACGTN"}},
        {{"acgurn?"}, "RNA", {"acguRN?"}},
        {{"mkbjzxnrl*", "mkl"}, "Protein", {"mkBJZxnrl*", "mkl"}},
    };
    // s1 repeats the sequence, long enough for blocks of 16 bytes to count; s2 has it once.
    auto rows = [](const std::string& sequence) {
        std::string repeated;
        while (repeated.size() < 40)
            repeated += sequence;
        return std::vector<std::string>{repeated,
                                        sequence + std::string(repeated.size() - sequence.size(), '?')};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markers[0]);
        std::vector<GeneSeries> genes;
        for (const auto& sequence : c.markers)
            genes.push_back(nexus_gene("m" + std::to_string(genes.size()), {"s1", "s2"}, rows(sequence)));
        auto text = write(genes);
        EXPECT_NE(text.find("\nFormat Datatype=" + c.datatype + " "), std::string::npos) << text;
        for (const auto& written : c.written) {
            auto expected = rows(written);
            EXPECT_NE(text.find("\ns1 " + expected[0] + "\ns2 " + expected[1] + "\n"), std::string::npos)
                << text;
        }
    }
}

// The data type follows the letters: amino acids as soon as a letter is no nucleotide code
// (IUPAC included); RNA when U occurs in some marker and T in none; markers of only missing
// data or gaps fit either.
TEST(NexusWriter, DatatypeFollowsTheResidues) {
    struct Case {
        std::vector<std::string> markers;  // one sequence each
        std::string datatype;
    };
    const std::vector<Case> cases = {
        {{"ACGT", "acgu"}, "DNA"},
        {{"RYSWKMBDHVN-?", "ryswkmbdhvn"}, "DNA"},
        {{"ACGU"}, "RNA"},
        {{"acgn", "??", "gcau"}, "RNA"},
        {{"ACGUT"}, "DNA"},
        {{"MKLU"}, "Protein"},
        {{"MKLV*"}, "Protein"},
        {{"ACEG", "?-?-", "LLQ"}, "Protein"},  // E is no nucleotide code
        {{"x"}, "Protein"},
        {{"?-?-"}, "DNA"},
        {{"????", "MKQ"}, "Protein"},
    };
    for (const auto& c : cases) {
        std::vector<GeneSeries> genes;
        for (std::size_t i = 0; i < c.markers.size(); ++i)
            genes.push_back(nexus_gene("m" + std::to_string(i), {"s1"}, {c.markers[i]}));
        auto text = write(genes);
        EXPECT_NE(text.find("\nFormat Datatype=" + c.datatype + " "), std::string::npos)
            << c.markers[0] << text;
    }
}

// Long sequences are classed 16 bytes at a time while they hold only A, C, G, T, N, "-" and
// "?": the one byte that tells otherwise counts wherever it stands.
TEST(NexusWriter, OneByteAnywhereInALongSequenceCounts) {
    const std::vector<std::pair<char, std::string>> cases = {
        {'A', "DNA"}, {'T', "DNA"}, {'u', "RNA"}, {'U', "RNA"}, {'E', "Protein"}, {'r', "DNA"}, {'?', "DNA"},
    };
    std::string plain;
    while (plain.size() < 40)
        plain += "ACGN-?";
    plain.resize(40);
    for (std::size_t at : {0, 15, 16, 17, 31, 32, 39}) {
        for (const auto& [byte, datatype] : cases) {
            SCOPED_TRACE(std::string(1, byte) + " at " + std::to_string(at));
            std::string odd = plain;
            odd[at] = byte;
            auto text = write({nexus_gene("m", {"s1", "s2"}, {plain, odd})});
            EXPECT_NE(text.find("\nFormat Datatype=" + datatype + " "), std::string::npos) << text;
        }
        SCOPED_TRACE(at);
        std::string cut = plain;
        cut[at] = ';';
        testing::TempDir dir;
        EXPECT_THROW(
            nexus::stream_to_path(stream_of({nexus_gene("m", {"s1", "s2"}, {plain, cut})}), dir / "x.nex"),
            FormatError);
    }
}

TEST(NexusWriter, RefusesNucleotidesAndAminoAcidsInOneFile) {
    testing::TempDir dir;
    auto path = dir / "out.nex";
    try {
        nexus::stream_to_path(
            stream_of({nexus_gene("empty", {"s1"}, {"??"}), nexus_gene("COI", {"s1"}, {"AC"}),
                       nexus_gene("RAG1", {"s1"}, {"ML"}), nexus_gene("16S", {"s1"}, {"GG"})}),
            path);
        ADD_FAILURE() << "mixed data written";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  path.string() +
                      ": marker 'COI' holds nucleotides and marker 'RAG1' amino acids "
                      "(it has 'L'); a NEXUS file holds one data type, so write them to "
                      "separate files");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Sequences are bare words: a character that ends a word or a command, or opens a comment
// or a quoted word, would cut the sequence or swallow what follows.
TEST(NexusWriter, RefusesSequencesThatAreNoBareWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"AC;G", "';'"},
        {"A[C]", "'['"},
        {"AC]G", "']'"},
        {"A'CG", "'''"},
        {"AC G", "white space or a line break"},
        {"AC\tG", "white space or a line break"},
        {"AC\nG", "white space or a line break"},
        {"AC\x7FG", "'\x7F'"},
    };
    for (const auto& [sequence, shown] : cases) {
        SCOPED_TRACE(sequence);
        testing::TempDir dir;
        auto path = dir / "out.nex";
        // The fault is found past the first row and after a row of amino acids.
        try {
            nexus::stream_to_path(
                stream_of({nexus_gene("A", {"s1", "s2", "s3"}, {"MKLV", "ACGT", sequence})}), path);
            ADD_FAILURE() << "written";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), path.string() +
                                                 ": the sequence of sample 's3' in gene 'A' holds " + shown +
                                                 ", which NEXUS cannot hold in a sequence");
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(NexusWriter, JustificationAndSeparator) {
    struct Case {
        Justification justification;
        std::string separator;
        std::string lines;
    };
    const std::vector<Case> cases = {
        {Justification::Left, " ", "a   AC\nabc GT\n"},    {Justification::Right, " ", "  a AC\nabc GT\n"},
        {Justification::Center, " ", " a  AC\nabc GT\n"},  {Justification::NoJust, " ", "a AC\nabc GT\n"},
        {Justification::Left, "\t", "a  \tAC\nabc\tGT\n"},
    };
    for (const auto& c : cases) {
        auto text = write({nexus_gene("G", {"a", "abc"}, {"AC", "GT"})}, c.justification, c.separator);
        EXPECT_NE(text.find("Matrix\n\n" + c.lines + "\n;\n"), std::string::npos)
            << description(c.justification);
    }
}

// Names are justified per gene, to that gene's longest name.
TEST(NexusWriter, WidthIsPerGene) {
    auto text = write({nexus_gene("A", {"a", "abcd"}, {"A", "C"}), nexus_gene("B", {"ab", "c"}, {"G", "T"})});
    EXPECT_NE(text.find("Matrix\n\na    A\nabcd C\n\nab G\nc  T\n\n;\n"), std::string::npos) << text;
}

// Genes of a join share one index object; the names written for it are worked out once,
// and a gene with another index in between still gets its own.
TEST(NexusWriter, GenesSharingAnIndexAndOneBetween) {
    auto a = nexus_gene("A", {"a", "abcd"}, {"A", "C"});
    auto shared_with_a = [&](const std::string& name, std::vector<std::optional<std::string>> texts) {
        GeneSeries gene = a.copy();
        gene.series =
            Series(name, a.column().index_ptr(),
                   std::make_shared<const SequenceList>(Series(name, a.column().index(), texts).sequences()));
        return gene;
    };
    auto text = write({a, shared_with_a("B", {"G", "T"}), nexus_gene("C", {"ab", "c"}, {"G", "T"}),
                       shared_with_a("D", {"TT", "AA"})},
                      Justification::Right);
    EXPECT_NE(
        text.find("Matrix\n\n   a A\nabcd C\n\n   a G\nabcd T\n\nab G\n c T\n\n   a TT\nabcd AA\n\n;\n"),
        std::string::npos)
        << text;
}

TEST(NexusWriter, CodonSetsWithAndWithoutFullMarkers) {
    auto genes = [] {
        return std::vector<GeneSeries>{nexus_gene("COI", {"s1"}, {"ACGTAC"}, 1),
                                       nexus_gene("16S", {"s1"}, {"GG"}),
                                       nexus_gene("cytb", {"s1"}, {"AAAC"}, 2)};
    };
    auto sets = [](const std::string& text) { return text.substr(text.find("BEGIN SETS;")); };
    EXPECT_EQ(sets(write(genes())),
              "BEGIN SETS;\n\n"
              "charset 16S = 7-8;\n\n"
              "charset COI_1st = 1-6\\3;\ncharset COI_2nd = 2-6\\3;\ncharset COI_3rd = 3-6\\3;\n\n"
              "charset cytb_3rd = 9-12\\3;\ncharset cytb_1st = 10-12\\3;\ncharset cytb_2nd = 11-12\\3;\n\n"
              "END;\n");
    EXPECT_EQ(sets(write(genes(), Justification::Left, " ", true)),
              "BEGIN SETS;\n\n"
              "charset COI = 1-6;\ncharset 16S = 7-8;\ncharset cytb = 9-12;\n\n"
              "charset COI_1st = 1-6\\3;\ncharset COI_2nd = 2-6\\3;\ncharset COI_3rd = 3-6\\3;\n\n"
              "charset cytb_3rd = 9-12\\3;\ncharset cytb_1st = 10-12\\3;\ncharset cytb_2nd = 11-12\\3;\n\n"
              "END;\n");
    // Only framed genes: no frame-0 line, so no blank line before the codon sets.
    EXPECT_EQ(sets(write({nexus_gene("COI", {"s1"}, {"ACGTAC"}, 1)})),
              "BEGIN SETS;\n\ncharset COI_1st = 1-6\\3;\ncharset COI_2nd = 2-6\\3;\ncharset COI_3rd = "
              "3-6\\3;\n\nEND;\n");
}

// Names that are not plain words are quoted, so that a reader does not split them; plain
// (sanitised) names are written as they are.
TEST(NexusWriter, QuotesNamesThatAreNotPlainWords) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Rana_temporaria_1", "Rana_temporaria_1"},
        {"Müller", "Müller"},
        {"Rana temporaria", "'Rana temporaria'"},
        {"it's", "'it''s'"},
        {"a;b", "'a;b'"},
        {"x=1", "'x=1'"},
        {"[v]", "'[v]'"},
        {"tab\there", "'tab\there'"},
        {"Rana-temporaria", "'Rana-temporaria'"},
    };
    for (const auto& [name, word] : cases)
        EXPECT_EQ(nexus::nexus_word(name), word) << name;

    auto gene = nexus_gene("cyt b", {"Rana temporaria", "Bufo"}, {"AC", "GT"}, 1);
    auto text = write({gene}, Justification::Left, " ", true);
    EXPECT_NE(text.find("Matrix\n\n'Rana temporaria' AC\nBufo              GT\n"), std::string::npos) << text;
    EXPECT_NE(text.find("charset 'cyt b' = 1-2;\n\ncharset 'cyt b_1st' = 1-2\\3;\n"), std::string::npos)
        << text;
}

TEST(NexusWriter, RefusesWhatItCannotWriteAndLeavesTheFileAlone) {
    testing::TempDir dir;
    auto path = dir.write("out.nex", "old");
    const std::vector<std::pair<GeneSeries, std::string>> cases = {
        {nexus_gene("A", {"s1", "s2"}, {"ACG", "AC"}),
         "sequences of gene 'A' differ in length ('s1' has 3 characters, 's2' has 2)"},
        {nexus_gene("A", {"", "s2"}, {"AC", "AC"}), "gene 'A' has a sample with an empty name"},
    };
    for (const auto& [gene, message] : cases) {
        try {
            nexus::stream_to_path(stream_of({gene}), path);
            ADD_FAILURE() << message;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": " + message, 0), 0u) << e.what();
        }
        EXPECT_EQ(testing::read_file(path), "old");
    }
}

}  // namespace
}  // namespace loomset
