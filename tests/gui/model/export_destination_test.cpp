// The check of an export's destination against the loaded inputs, on real files: an input, a
// folder holding one, and anywhere inside a loaded folder are refused, also by a link.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "gui/model/concatenation.h"
#include "gui/model/export_destination.h"
#include "gui/model/file_info.h"
#include "library/readers/readers.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::TempDir;

std::string fasta(const std::vector<std::string>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += ">s" + std::to_string(i + 1) + "\n" + rows[i] + "\n";
    return text;
}

TEST(ExportDestination, AnInputOrAFolderHoldingOneIsRefused) {
    TempDir dir;
    Concatenation data;
    const auto input = dir.write("in/COI.fas", fasta({"ACGT", "ACGA"}));
    data.add_file(file_info_from_path(input, data.samples));
    fs::create_symlink(dir / "in", dir / "alias");
    EXPECT_EQ(destination_clash(input, data), input);
    EXPECT_TRUE(destination_clash(dir / "in", data));
    EXPECT_TRUE(destination_clash(dir.path(), data));
    EXPECT_TRUE(destination_clash(dir / "alias" / "COI.fas", data));  // the same file by a link
    EXPECT_TRUE(destination_clash(dir / "in" / "." / ".." / "in" / "COI.fas", data));
    EXPECT_FALSE(destination_clash(dir / "in" / "COI.fas.nex", data));
    EXPECT_FALSE(destination_clash(dir / "in" / "out", data));
    EXPECT_FALSE(destination_clash(dir / "i", data));  // a prefix of the folder's name is another folder
}

// The run reads a loaded folder again with everything under it: an output anywhere inside one
// would be read with it. Beside a folder or a loaded archive nothing is read twice.
TEST(ExportDestination, AnywhereInsideALoadedFolderIsRefused) {
    TempDir dir;
    Concatenation data;
    dir.write("markers/COI.fas", fasta({"ACGT", "ACGA"}));
    dir.write("markers/nuclear/rag1.fas", fasta({"TTGA", "TTGC"}));
    data.add_file(file_info_from_path(dir / "markers", data.samples));
    auto zipped = get_writer(FileType::ZipArchive, FileFormat::Fasta);
    (*zipped)(read_from_path(dir.write("16S.fas", fasta({"GGCC", "GGCA"}))), dir / "16S.zip");
    fs::remove(dir / "16S.fas");
    data.add_file(file_info_from_path(dir / "16S.zip", data.samples));
    fs::create_symlink(dir / "markers", dir / "alias");
    const std::pair<fs::path, bool> cases[] = {
        {dir / "markers" / "all.nex", true},
        {dir / "markers" / "nuclear" / "out", true},  // a folder of one file per marker
        {dir / "markers" / "out.zip", true},
        {dir / "alias" / "all.nex", true},
        {dir / "markers" / ".." / "all.nex", false},
        {dir / "all.nex", false},
        {dir / "out.zip", false},
        {dir / "markers.nex", false},  // a name that begins with the folder's is beside it
        {dir / "markers", false},      // the folder itself: a clash of its own
    };
    for (const auto& [target, inside] : cases) {
        const auto folder = enclosing_input_folder(target, data);
        EXPECT_EQ(folder.has_value(), inside) << target;
        if (folder) {
            EXPECT_EQ(*folder, dir / "markers") << target;
        }
    }
    EXPECT_EQ(destination_clash(dir / "markers", data), dir / "markers");
    EXPECT_EQ(destination_clash(dir / "16S.zip", data), dir / "16S.zip");
}

}  // namespace
}  // namespace loomset::gui::model
