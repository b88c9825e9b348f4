// A format's layout is the same whether one marker is written to its own file or the
// markers are concatenated into one matrix, and so are the messages that refuse what the
// layout cannot hold (naming the gene, or the concatenated sequences).

#include <gtest/gtest.h>

#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/phylip.h"
#include "library/writers/concatenated_matrix.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::read_file;
using testing::TempDir;
using testing::Thrown;
using testing::thrown_by;
using testing::write_genes;

// Marker A alone keeps its order; with B the samples differ, so the rows are sorted by name.
// The names straddle PHYLIP's 10-character padding; "N" becomes "?", and in ALI "-" "*".
GeneSeries marker_a() {
    return make_gene("A", {{"s1", "ACNT-"}, {"abcdefghijkl", "A-GTT"}});
}
GeneSeries marker_b() {
    return make_gene("B", {{"abcdefghijkl", "GGG"}, {"t3", "G?T"}});
}

struct Layout {
    FileFormat format;
    std::string marker_a;  // A alone
    std::string a_and_b;   // A and B concatenated
};

std::string name_of(const ::testing::TestParamInfo<Layout>& info) {
    return std::string(member_name(info.param.format));
}

class GeneLayout : public ::testing::TestWithParam<Layout> {
protected:
    std::string concatenated(std::vector<GeneSeries> genes) {
        write_genes(*get_writer(FileType::File, GetParam().format), std::move(genes), dir / "matrix");
        return read_file(dir / "matrix");
    }
    TempDir dir;
};

TEST_P(GeneLayout, OneMarkerConcatenatedIsByteForByteItsOwnFile) {
    write_genes(*get_writer(FileType::Directory, GetParam().format), {marker_a()}, dir / "markers");
    const std::string own = read_file(dir / "markers" / ("A" + std::string(extension(GetParam().format))));
    EXPECT_EQ(own, GetParam().marker_a);
    EXPECT_EQ(concatenated({marker_a()}), own);
}

TEST_P(GeneLayout, SeveralMarkersConcatenatedInTheSameLayout) {
    EXPECT_EQ(concatenated({marker_a(), marker_b()}), GetParam().a_and_b);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GeneLayout,
    ::testing::Values(Layout{FileFormat::Fasta, ">s1\nAC?T-\n>abcdefghijkl\nA-GTT\n",
                             ">abcdefghijkl\nA-GTTGGG\n>s1\nAC?T----\n>t3\n-----G?T\n"},
                      Layout{FileFormat::Phylip, "2 5\ns1         AC?T-\nabcdefghijkl A-GTT\n",
                             "3 8\nabcdefghijkl A-GTTGGG\ns1         AC?T----\nt3         -----G?T\n"},
                      Layout{
                          FileFormat::Ali,
                          "#Number of positions: 5\n#Number of OTUs: 2\n#Percent of ?: 10.0\n#\n"
                          ">s1\nAC?T*\n>abcdefghijkl\nA*GTT\n",
                          "#Number of positions: 8\n#Number of OTUs: 3\n#Percent of ?: 8.333333333333332\n#\n"
                          ">abcdefghijkl\nA*GTTGGG\n>s1\nAC?T****\n>t3\n*****G?T\n"}),
    name_of);

// The format modules' refusals of one gene, in full.
struct Refusal {
    std::string label;
    void (*module)(const GeneSeries&, const PathLike&);
    GeneSeries gene;
    std::string problem;  // after "{file}: "
};

std::string refusal_name(const ::testing::TestParamInfo<Refusal>& info) {
    return info.param.label;
}

class GeneRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(GeneRefusal, NamesTheFileTheGeneAndTheSample) {
    TempDir dir;
    EXPECT_EQ(thrown_by([&] { GetParam().module(GetParam().gene, dir / "out"); }),
              (Thrown{"FormatError", (dir / "out").string() + ": " + GetParam().problem}));
}

const GeneSeries kUneven = make_gene("g", {{"s1", "AC"}, {"s2", "A"}});
const GeneSeries kNone = make_gene("g", {});
const std::string kUnevenProblem =
    "sequences of gene 'g' differ in length ('s1' has 2 characters, 's2' has 1)";

INSTANTIATE_TEST_SUITE_P(
    Formats, GeneRefusal,
    ::testing::Values(
        Refusal{"PhylipUneven", phylip::gene_to_path, kUneven, kUnevenProblem},
        Refusal{"AliUneven", ali::gene_to_path, kUneven, kUnevenProblem},
        Refusal{"PhylipNone", phylip::gene_to_path, kNone, "gene 'g' has no sequences to write"},
        Refusal{"AliNone", ali::gene_to_path, kNone, "gene 'g' has no sequences to write"},
        Refusal{"AliAllEmpty", ali::gene_to_path, make_gene("g", {{"s1", ""}, {"s2", ""}}),
                "sequences of gene 'g' are all empty"},
        Refusal{"FastaHeaderStart", fasta::gene_to_path, make_gene("g", {{"s1", "AC"}, {"s2", ">C"}}),
                "the sequence of sample 's2' in gene 'g' begins with '>', which would be read back as a new "
                "record"},
        Refusal{
            "AliCommentStart", ali::gene_to_path, make_gene("g", {{"s1", "#C"}}),
            "the sequence of sample 's1' in gene 'g' begins with '#', which would be read back as a comment"},
        Refusal{"PhylipLineBreak", phylip::gene_to_path, make_gene("g", {{"s1", "A\rC"}}),
                "the sequence of sample 's1' in gene 'g' holds a line break"}),
    refusal_name);

// In a concatenated row only its first character starts the line: a piece of a later gene
// may begin with anything but a line break.
TEST(ConcatenatedRefusal, OnlyTheRowsFirstCharacterStartsTheLine) {
    TempDir dir;
    auto write = [&](FileFormat format, std::vector<GeneSeries> genes) {
        return thrown_by(
            [&] { write_genes(*get_writer(FileType::File, format), std::move(genes), dir / "out"); });
    };
    const std::string out = (dir / "out").string() + ": ";
    EXPECT_EQ(write(FileFormat::Ali, {make_gene("A", {{"s1", "AC"}}), make_gene("B", {{"s1", "#>"}})}).kind,
              "<none>");
    EXPECT_EQ(read_file(dir / "out"),
              "#Number of positions: 4\n#Number of OTUs: 1\n#Percent of ?: 0.0\n#\n>s1\nAC#>\n");
    EXPECT_EQ(
        write(FileFormat::Ali, {make_gene("A", {{"s1", "#C"}, {"s2", "AC"}}), make_gene("B", {{"s2", "G"}})}),
        (Thrown{"FormatError",
                out + "the sequence of sample 's1' begins with '#', which would be read back as a comment"}));
    EXPECT_EQ(write(FileFormat::Phylip, {make_gene("A", {{"s1", "AC"}}), make_gene("B", {{"s1", "G\nT"}})}),
              (Thrown{"FormatError", out + "the sequence of sample 's1' holds a line break"}));
}

// Rows no writer lets through (it refuses an empty dataset first) are still refused, naming
// the concatenated sequences.
TEST(ConcatenatedRefusal, NoRowsOrOnlyEmptyRows) {
    TempDir dir;
    auto thrown_for = [&](void (*rows_to_path)(const GeneRows&, const PathLike&),
                          std::vector<GeneSeries> genes) {
        const ConcatenatedMatrix matrix(GeneStream(std::move(genes)), "-");
        return thrown_by([&] { rows_to_path(matrix, dir / "out"); });
    };
    const std::string out = (dir / "out").string() + ": ";
    EXPECT_EQ(thrown_for(phylip::rows_to_path, {}),
              (Thrown{"FormatError", out + "there are no sequences to write"}));
    EXPECT_EQ(thrown_for(ali::rows_to_path, {make_gene("A", {{"s1", ""}, {"s2", ""}})}),
              (Thrown{"FormatError", out + "the concatenated sequences are all empty"}));
}

}  // namespace
}  // namespace loomset
