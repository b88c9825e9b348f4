/*
 * Checks the NEXUS reader against the writer and against files made by other programs. The
 * round-trip tests send genes through a temporary file and compare names, sample ids and sequences
 * with what went in, keeping what the reader prints so that a notice can be demanded or ruled out.
 * The corpus tests read files from a directory that may be absent, in which case they skip. There
 * a file may fail, but only with a FormatError that says where.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/files/autodetect.h"
#include "library/formats/format_error.h"
#include "library/formats/nexus.h"
#include "library/model/model_test_helpers.h"
#include "nexus_test_helpers.h"
#include "support/test_support.h"

namespace loomset {
namespace {

using testing::nexus_gene;
using testing::stream_of;
using Texts = std::vector<std::string>;

// One set of writer arguments. The cases fill it by position, as in {genes(), Justification::Left,
// " ", true}, so reordering the fields would change or break them.
struct Written {
    std::vector<GeneSeries> genes;
    Justification justification = Justification::Left;
    std::string separator = " ";
    bool full = false;
};

// Genes come back in the order the reader yields them. The file is always called out.nex, and that
// name matters where the reader names a gene after the file.
std::vector<GeneSeries> write_and_read(const Written& w, std::string* printed = nullptr) {
    testing::TempDir dir;
    auto path = dir / "out.nex";
    nexus::stream_to_path(stream_of(w.genes), path, w.justification, w.separator, w.full);
    // Capturing starts only after the write, so the text holds what reading printed and nothing
    // from the writer.
    testing::CapturedOutput output;
    std::vector<GeneSeries> genes;
    for (auto& gene : nexus::stream_from_path(path))
        genes.push_back(gene);
    // Taken after the loop, since the stream may still print while genes are being drawn from it.
    if (printed) *printed = output.text();
    return genes;
}

// Compares ids and texts in row order, so a reordered sample fails too. Reading frame and the
// missing and gap characters are not compared.
void expect_same_genes(const std::vector<GeneSeries>& got, const std::vector<GeneSeries>& expected) {
    // A fatal check, because the loop indexes both vectors by the size of the first. It leaves
    // only this helper, and the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name(), expected[i].name());
        EXPECT_EQ(testing::seqids(got[i].column()), testing::seqids(expected[i].column())) << got[i].name();
        EXPECT_EQ(testing::texts(got[i].column()), testing::texts(expected[i].column())) << got[i].name();
    }
}

TEST(NexusRoundTrip, ReadsBackWhatItWrites) {
    auto plain = [] {
        // The ids are in neither alphabetical nor numeric order, so sorting them anywhere would
        // show. Lengths 6, 2 and 1 put the genes at columns 1-6, 7-8 and 9, the last being a
        // charset of a single column.
        return std::vector<GeneSeries>{nexus_gene("COI", {"s2", "s10", "s1"}, {"ACGT-?", "NNACGT", "------"}),
                                       nexus_gene("16S", {"s2", "s10", "s1"}, {"GG", "T?", "AC"}),
                                       nexus_gene("one", {"s2", "s10", "s1"}, {"A", "C", "G"})};
    };
    // Names a sanitiser would have changed: only quoting keeps them whole.
    auto unsanitised = [] {
        // Each of the first three ids holds characters that end a word or open a quote or comment.
        // An apostrophe is doubled inside quotes: it's [x] is written as 'it''s [x]'.
        Texts ids = {"Rana temporaria", "it's [x]", "a;b=c", "Bufo"};
        return std::vector<GeneSeries>{nexus_gene("cyt b", ids, {"AC", "GT", "TT", "AA"}),
                                       nexus_gene("it's", ids, {"ACG", "GTA", "TTT", "CCC"})};
    };
    const std::vector<std::pair<std::string, Written>> cases = {
        {"defaults", {plain()}},
        {"right, tab", {plain(), Justification::Right, "\t"}},
        {"center", {plain(), Justification::Center}},
        {"no justification", {plain(), Justification::NoJust}},
        {"quoted names", {unsanitised()}},
        {"quoted names, right", {unsanitised(), Justification::Right, "\t"}},
    };
    for (const auto& [what, written] : cases) {
        SCOPED_TRACE(what);
        std::string printed;
        expect_same_genes(write_and_read(written, &printed), written.genes);
        // Genes that come back right are not enough: a reader that prints a warning on the
        // writer's own files fails here.
        EXPECT_EQ(printed, "");
    }
}

TEST(NexusRoundTrip, FramedGenesNeedTheirFullCharsets) {
    auto genes = [] {
        return std::vector<GeneSeries>{nexus_gene("COI", {"s1", "s2"}, {"ACGTAC", "ACG---"}, 1),
                                       nexus_gene("16S", {"s1", "s2"}, {"GG", "TT"})};
    };
    // Without the full charset the codon sets are all there is, and they are skipped.
    std::string printed;
    // COI has a reading frame, so the file gives it only codon sets such as 1-6\3, while 16S has
    // the plain charset 7-8. The result is still one gene over the whole matrix: 6 + 2 = 8
    // characters per sample.
    auto single = write_and_read({genes()}, &printed);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].name(), "out");  // after the file
    EXPECT_EQ(testing::texts(single[0].column()), (Texts{"ACGTACGG", "ACG---TT"}));
    EXPECT_NE(printed.find("Several blocks of sequences"), std::string::npos);

    expect_same_genes(write_and_read({genes(), Justification::Left, " ", true}), genes());
}

// Every NEXUS file of the corpus either reads or fails with a FormatError naming it.
TEST(NexusCorpus, ReadsOrRefusesClearly) {
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    std::size_t files = 0;
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        auto extension = entry.path().extension().string();
        // The comparison is case-sensitive, so a file ending in .Nex would be passed over.
        if (!entry.is_regular_file() ||
            (extension != ".nex" && extension != ".nexus" && extension != ".nxs" && extension != ".NEX"))
            continue;
        PathLike path = entry.path();
        ++files;
        SCOPED_TRACE(entry.path().string());
        testing::CapturedOutput quiet;
        try {
            nexus::dataframe_from_path(path);
            EXPECT_TRUE(isNexusFile(path));
            // Reached only when the read did not throw.
            ++read;
        } catch (const FormatError& e) {
            // With a start position of 0, rfind can match only at the beginning, so this asks that
            // the message start with the path and a line number.
            EXPECT_EQ(std::string(e.what()).rfind(display(path) + ", line ", 0), 0u) << e.what();
        } catch (const std::exception& e) {
            // Any other exception is recorded as a failure and the loop moves on to the next file.
            ADD_FAILURE() << error_kind(e) << ": " << e.what();
        }
    }
    // Without these two checks, an empty corpus or a reader that refuses every file would pass.
    EXPECT_GT(files, 0u);
    EXPECT_GT(read, 0u);
}

// Interleaved DNA files of other programs without charsets of ours: one gene over the
// whole matrix, as long as the declared nchar.
TEST(NexusCorpus, DataBlocksReadAsOneGene) {
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    struct Case {
        std::string file;
        std::size_t rows;
        std::size_t length;
        std::string first;
        std::string gene;  // the file's name
    };
    const std::vector<Case> cases = {
        {"mrbayes/replicase.nex", 9, 720, "FR", "replicase"},
        {"phyx/Concat_Sequence2.NEX", 7, 21, "Sequence1", "Concat_Sequence2"},
        {"biopython/codonposset.nex", 2, 22, "Aegotheles", "codonposset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing::CapturedOutput quiet;
        auto frame = nexus::dataframe_from_path(corpus / c.file);
        ASSERT_EQ(frame.genes(), Texts{c.gene});
        auto gene = frame.gene(c.gene);
        // Fatal, since the lines below index rows up to c.rows.
        ASSERT_EQ(gene.column().size(), c.rows);
        EXPECT_EQ(key_text(gene.column().key(0)), c.first);
        for (std::size_t row = 0; row < c.rows; ++row)
            EXPECT_EQ(gene.column().text(row).size(), c.length) << row;
    }
}

// Files of other programs that used to be refused or read into nothing without a word.
TEST(NexusCorpus, FilesOfOtherProgramsReadOrSayWhy) {
    auto corpus = testing::corpus_dir();
    if (corpus.empty()) GTEST_SKIP() << "corpus not on this machine";
    struct Case {
        std::string file;
        // 0 stands both for a refusal by exception and for a read that yields no genes.
        std::size_t genes;
        std::string said;  // in the error, or else printed
    };
    const std::vector<Case> cases = {
        // A bare "interleave" and datatype=protein: five proteins of 250 residues.
        {"phyx/AA_interleave.NEX", 1, ""},
        // Mesquite and DendroPy keep their matrices in CHARACTERS blocks.
        {"dendropy/multitaxa_mesquite.nex", 0, "is not read (only DATA blocks are)"},
        {"ncl/basic-bush-dos.nex", 0, "line 12: the matrix in block CHARACTERS is not read"},
        {"phangorn/mites.nex", 0, "FORMAT declares no DATATYPE of DNA, RNA, nucleotide or protein data"},
        // Polymorphisms would shift the rows.
        {"mrbayes/hym.nex", 0,
         "line 30: Nexus: sample 'Ghilarella' has a polymorphism or uncertainty set ('(0,1)')"},
        // 't2 the name' and t2_the_name are one taxon only where "_" is read as a space.
        {"biopython/test_Nexus_input.nex", 0,
         "line 30: Nexus: sample 't2_the_name' of interleave block 2 is not in the first block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing::CapturedOutput output;
        std::string said;
        // Stays 0 when the read throws, because the assignment below is then never reached.
        std::size_t genes = 0;
        try {
            auto frame = nexus::dataframe_from_path(corpus / c.file);
            genes = frame.genes().size();
            said = output.text();
            // Only the protein file is expected to give a gene, so its 5 rows and 250 residues are
            // written out here.
            if (genes == 1) {
                auto gene = frame.gene(frame.genes()[0]);
                EXPECT_EQ(gene.column().size(), 5u);
                EXPECT_EQ(gene.column().text(0).size(), 250u);
            }
        } catch (const FormatError& e) {
            said = e.what();
        }
        EXPECT_EQ(genes, c.genes);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (c.genes == 0) {
            // Whether printed or thrown, the explanation must name the file by its path.
            EXPECT_NE(said.find((corpus / c.file).string()), std::string::npos) << said;
        }
    }
}

}  // namespace
}  // namespace loomset
