// The one warning a write ends with when padding lengthened sequences of unequal length.

#include <gtest/gtest.h>

#include "writer_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::PrintCapture;
using testing::TempDir;
using testing::writer_with;

// COI and "cyt b" hold sequences of different lengths; 16S is uniform but lacks a sample and
// holds an empty sequence, which padding fills as missing data, not as a length difference;
// "none" is ragged but only missing data and gaps, so it is left out rather than padded.
std::vector<GeneSeries> ragged_markers() {
    return {
        make_gene("COI", {{"s1", "ACGTAC"}, {"s2", "ACG"}, {"s3", "ACGTAC"}}),
        make_gene("16S", {{"s1", "GGCC"}, {"s3", ""}}),
        make_gene("cyt b", {{"s1", "AT"}, {"s2", "ATTA"}}),
        make_gene("none", {{"s1", "??"}, {"s2", "-"}}),
    };
}

struct WriterCase {
    const char* name;
    FileType type;
    FileFormat format;
    const char* output;
    const char* before;  // what the writer prints before the warning
};

const char* const kNoneLeftOut = "Marker 'none' left out: all its sequences are empty\n";

const WriterCase kPaddingWriters[] = {
    {"concatenated_fasta", FileType::File, FileFormat::Fasta, "out.fas", ""},
    {"folder_fasta", FileType::Directory, FileFormat::Fasta, "out", ""},
    {"zip_phylip", FileType::ZipArchive, FileFormat::Phylip, "out.zip", ""},
    {"concatenated_ali", FileType::File, FileFormat::Ali, "out.ali", ""},
    {"nexus", FileType::File, FileFormat::Nexus, "out.nex", ""},
    {"partition_finder", FileType::Directory, FileFormat::PartitionFinder, "out", kNoneLeftOut},
    {"iqtree_zip", FileType::ZipArchive, FileFormat::IQTree, "out.zip", kNoneLeftOut},
};

class PaddingWarningWriters : public ::testing::TestWithParam<WriterCase> {};

TEST_P(PaddingWarningWriters, NamesEveryPaddedMarkerOnceAfterTheWrite) {
    const auto& c = GetParam();
    TempDir dir;
    auto writer = writer_with(c.type, c.format);
    PrintCapture printed;
    (*writer)(GeneStream(ragged_markers()), dir / c.output);
    EXPECT_EQ(
        printed.text(),
        std::string(c.before) +
            "Warning: sequences of different lengths were padded to equal length in markers: COI, cyt_b\n");

    // The same writer again, on markers of one length each: no warning, none left over.
    PrintCapture again;
    (*writer)(GeneStream(std::vector<GeneSeries>{make_gene("COI", {{"s1", "ACG"}, {"s2", "ACG"}}),
                                                 make_gene("16S", {{"s1", "GG"}})}),
              dir / (std::string("uniform_") + c.output));
    EXPECT_EQ(again.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Writers, PaddingWarningWriters, ::testing::ValuesIn(kPaddingWriters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaddingWarningText, OneMarkerOrSeveral) {
    EXPECT_EQ(padding_warning({"COI"}),
              "Warning: sequences of different lengths were padded to equal length in marker: COI");
    EXPECT_EQ(
        padding_warning({"COI", "16S", "rag1"}),
        "Warning: sequences of different lengths were padded to equal length in markers: COI, 16S, rag1");
}

// Nothing is padded without padding, and the tab writer never pads.
TEST(PaddingWarning, NoneWithoutPadding) {
    TempDir dir;
    auto fasta = writer_with(FileType::Directory, FileFormat::Fasta, {{"padding", ""}});
    PrintCapture printed;
    (*fasta)(GeneStream(ragged_markers()), dir / "unpadded");
    EXPECT_EQ(testing::read_file(dir / "unpadded" / "COI.fas"), ">s1\nACGTAC\n>s2\nACG\n>s3\nACGTAC\n");
    auto tab = writer_with(FileType::File, FileFormat::Tab);
    (*tab)(GeneStream(ragged_markers()), dir / "out.tsv");
    EXPECT_EQ(printed.text(), "");
}

}  // namespace
}  // namespace loomset
