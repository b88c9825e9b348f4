// The outputs the Export page offers and the names it proposes: each scheme's container,
// compression and dialog filter, the extension a filter imposes, the base name and the
// timestamp.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "gui/model/concatenation.h"
#include "gui/model/export_schemes.h"
#include "gui/model/file_info.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::TempDir;

// Names the rows s1, s2 and so on in order, so fasta({"ACGT"}) gives ">s1\nACGT\n". Row lengths
// are not checked.
std::string fasta(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += ">s" + std::to_string(i + 1) + "\n" + rows[i] + "\n";
    return text;
}

// One row of the table below. The scheme and compression are the input; the other three fields are
// what the model has to derive from them.
struct SchemeCase {
    FileScheme scheme;
    FileCompression compression;
    // Depends on the scheme alone, not on the compression chosen: Multifile Fasta is marked true
    // in both its uncompressed and its zipped row.
    bool compressible;
    FileType container;
    std::string filter;
};

class ExportSchemes : public ::testing::TestWithParam<SchemeCase> {};

// The expected container, not the computed one, goes into dialog_filter and get_writer. A wrong
// container_type therefore fails on its own line and does not drag the filter check down with it.
TEST_P(ExportSchemes, ContainerCompressionAndDialogFilter) {
    const auto& c = GetParam();
    const auto& info = scheme_info(c.scheme);
    EXPECT_EQ(compression_allowed(c.scheme), c.compressible);
    EXPECT_EQ(container_type(c.scheme, c.compression), c.container);
    EXPECT_EQ(dialog_filter(info.text, c.container, info.format), c.filter);
    // Every combination the page offers has a writer.
    EXPECT_NO_THROW(get_writer(c.container, info.format));
}

// The pattern in brackets follows the container: a single file takes the extension of its format,
// a zip takes *.zip, and a directory takes a bare * because it has no extension. Schemes that are
// not compressible appear only uncompressed. There is no name generator, so gtest numbers the
// cases by position, and inserting a row in the middle renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(EveryScheme, ExportSchemes,
                         ::testing::Values(SchemeCase{FileScheme::InterNexus, FileCompression::Uncompressed,
                                                      false, FileType::File, "Interleaved Nexus (*.nex)"},
                                           SchemeCase{FileScheme::ConcatFasta, FileCompression::Uncompressed,
                                                      false, FileType::File, "Concatenated Fasta (*.fas)"},
                                           SchemeCase{FileScheme::ConcatPhylip, FileCompression::Uncompressed,
                                                      false, FileType::File, "Concatenated Phylip (*.phy)"},
                                           SchemeCase{FileScheme::ConcatAli, FileCompression::Uncompressed,
                                                      false, FileType::File, "Concatenated Ali (*.ali)"},
                                           SchemeCase{FileScheme::MultiFasta, FileCompression::Uncompressed,
                                                      true, FileType::Directory, "Multifile Fasta (*)"},
                                           SchemeCase{FileScheme::MultiFasta, FileCompression::ZipArchive,
                                                      true, FileType::ZipArchive, "Multifile Fasta (*.zip)"},
                                           SchemeCase{FileScheme::MultiPhylip, FileCompression::ZipArchive,
                                                      true, FileType::ZipArchive, "Multifile Phylip (*.zip)"},
                                           SchemeCase{FileScheme::MultiAli, FileCompression::Uncompressed,
                                                      true, FileType::Directory, "Multifile Ali (*)"},
                                           SchemeCase{FileScheme::PartitionFinder,
                                                      FileCompression::Uncompressed, true,
                                                      FileType::Directory, "PartitionFinder (*)"},
                                           SchemeCase{FileScheme::IQTree, FileCompression::ZipArchive, true,
                                                      FileType::ZipArchive, "IQTree (*.zip)"},
                                           SchemeCase{FileScheme::ConcatTab, FileCompression::Uncompressed,
                                                      false, FileType::File, "Tabfile (*.tsv)"}));

// Compares the whole list at once, so adding, renaming or moving a scheme in kFileSchemes fails
// here until the expected list follows.
TEST(ExportNames, SchemesInListOrder) {
    std::vector<std::string> texts;
    for (const auto& info : kFileSchemes)
        texts.emplace_back(info.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Interleaved Nexus", "Concatenated Fasta", "Concatenated Phylip",
                                        "Concatenated Ali", "Multifile Fasta", "Multifile Phylip",
                                        "Multifile Ali", "PartitionFinder", "IQTree", "Tabfile"}));
    EXPECT_EQ(compression_info(FileCompression::Uncompressed).text, "None");
    EXPECT_EQ(compression_info(FileCompression::ZipArchive).text, "Zip Archive");
}

// The extension is read out of the filter text and applied to the last component of the chosen
// path.
TEST(ExportNames, TheFilterExtensionReplacesOrAppendsTheLastOne) {
    struct Case {
        std::string chosen, filter, expected;
    };
    // Only the last extension is replaced, so run.tar.gz becomes run.tar.zip. A dot in a folder
    // name does not count: /data.v2/run gains .nex and the folder keeps its name. With the bare *
    // the path stays as typed, so the .v2 of a folder to be created survives.
    const std::vector<Case> cases = {
        {"/data/run.old", "Concatenated Fasta (*.fas)", "/data/run.fas"},
        {"/data/run", "Concatenated Fasta (*.fas)", "/data/run.fas"},
        {"/data/run.fas", "Concatenated Fasta (*.fas)", "/data/run.fas"},
        {"/data/frogs.FAS", "Concatenated Fasta (*.fas)", "/data/frogs.fas"},  // typed: never doubled
        {"/data/run.tar.gz", "Multifile Fasta (*.zip)", "/data/run.tar.zip"},
        {"/data.v2/run", "Interleaved Nexus (*.nex)", "/data.v2/run.nex"},
        {"/data/run.v2", "Multifile Fasta (*)", "/data/run.v2"},
        {"/data/run", "IQTree (*)", "/data/run"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_filter_extension(c.chosen, c.filter), fs::path(c.expected))
            << c.chosen << " " << c.filter;
    // The dot belongs to the result, and the bare * gives an empty string, which is what leaves
    // such paths unchanged.
    EXPECT_EQ(filter_extension("Tabfile (*.tsv)"), ".tsv");
    EXPECT_EQ(filter_extension("IQTree (*)"), "");
}

// Follows one concatenation as it grows from no file to one to two. Only the middle state has a
// single input whose name can stand for the whole.
TEST(ExportNames, BaseNameOfTheOnlyInputElseSequences) {
    TempDir dir;
    Concatenation data;
    EXPECT_EQ(infer_base_name(data), "sequences");
    // The file is read against data.samples, the concatenation's own set, so that its samples
    // belong to the set it is added to. The base name is the file name without its extension.
    data.add_file(file_info_from_path(dir.write("data.phy", "2 4\na ACGT\nb ACGA\n"), data.samples));
    EXPECT_EQ(infer_base_name(data), "data");
    data.add_file(file_info_from_path(dir.write("more.fas", fasta({"ACGT"})), data.samples));
    EXPECT_EQ(infer_base_name(data), "sequences");
}

// The fixed time has single-digit month, day, hour, minute and second, so a missing zero pad would
// show: 2 January 03:04:05 must give 0102T030405.
TEST(ExportNames, TimeStringIsEmptyOrAnUnderscoreAndTheBasicIsoForm) {
    // The braces zero every field, including those not set below. In std::tm years count from 1900
    // and months from 0, while days count from 1.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    EXPECT_EQ(format_timestamp(when), "20240102T030405");
    // When the stamp is switched off the result is empty even if a time is passed in. When it is
    // on, the underscore is part of the result, so a caller can append it straight to a base name.
    EXPECT_EQ(get_time_string(false), "");
    EXPECT_EQ(get_time_string(false, "20240102T030405"), "");
    EXPECT_EQ(get_time_string(true, "20240102T030405"), "_20240102T030405");
    // Without a given time the value differs on every run, so only its shape can be checked.
    // regex_match has to cover the whole string: underscore, eight digits, T, six digits.
    const std::string fresh = get_time_string(true);
    EXPECT_TRUE(std::regex_match(fresh, std::regex("_[0-9]{8}T[0-9]{6}"))) << fresh;
}

}  // namespace
}  // namespace loomset::gui::model
