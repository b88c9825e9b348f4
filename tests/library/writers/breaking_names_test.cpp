// Names that would break an output, and datasets with nothing to write: refused with an
// error naming the file, the sample or marker, and the fix, leaving nothing behind.

#include <gtest/gtest.h>

#include "library/formats/tab.h"
#include "writer_test_helpers.h"

namespace loomset {
namespace {

namespace fs = std::filesystem;
using testing::make_gene;
using testing::TempDir;
using testing::Thrown;
using testing::thrown_by;
using testing::write_genes;
using testing::writer_with;

constexpr const char* kAdvice = "switch on \"Sanitize names\" or rename the ";

std::string where(FileType type) {
    return std::string(member_name(type));
}

// A line break in a sample name (a quoted tab cell can hold one) ends the name in every
// line-based output; only the tab file quotes it and reads it back.
TEST(BreakingNames, LineBreakInASampleName) {
    auto gene = make_gene("COI", {{"Rana", "AC"}, {"Rana\ntemporaria", "AC"}});
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            SCOPED_TRACE(where(type) + "/" + std::string(member_name(format)));
            TempDir dir;
            auto writer = factory();
            writer->set("sanitize", false);
            auto thrown = thrown_by([&] { write_genes(*writer, {gene}, dir / "out"); });
            if (format == FileFormat::Tab) {
                EXPECT_EQ(thrown.kind, "<none>") << thrown.message;
                auto frame = tab::dataframe_from_path(PathLike(dir / "out"));
                EXPECT_EQ(key_text(frame.rows().keys[1]), "Rana\ntemporaria");
                continue;
            }
            EXPECT_EQ(thrown.kind, "FormatError");
            EXPECT_NE(thrown.message.find("sample name 'Rana\\ntemporaria'"), std::string::npos)
                << thrown.message;
            EXPECT_NE(thrown.message.find(std::string(kAdvice) + "sample"), std::string::npos)
                << thrown.message;
            EXPECT_EQ(thrown.message.rfind((dir / "out").string(), 0), 0u) << thrown.message;
            EXPECT_TRUE(testing::folder_names(dir.path()).empty());
        }
    }
    // Sanitising turns the break into "_".
    TempDir dir;
    write_genes(*get_writer(FileType::File, FileFormat::Fasta), {gene}, dir / "out.fas");
    EXPECT_EQ(testing::read_file(dir / "out.fas"), ">Rana\nAC\n>Rana_temporaria\nAC\n");
}

// Nothing read (a NEXUS file of CHARACTERS blocks, say) or everything left out as empty:
// no writer reports an empty output as a success.
TEST(BreakingNames, NoMarkerToWrite) {
    const std::vector<std::pair<std::vector<GeneSeries>, std::string>> cases = {
        {{}, "the dataset holds no marker, so there is nothing to write"},
        {{make_gene("COI", {{"s1", "?-?-"}, {"s2", ""}})},
         "every marker was left out (all its sequences are empty or missing), so there is nothing to write"},
    };
    for (const auto& [type, formats] : writer_registry()) {
        for (const auto& [format, factory] : formats) {
            for (const auto& [genes, message] : cases) {
                SCOPED_TRACE(where(type) + "/" + std::string(member_name(format)) + " " + message);
                // Markers of only missing data stay where nothing drops them.
                if (!genes.empty() && format == FileFormat::Tab) continue;
                TempDir dir;
                auto writer = factory();
                EXPECT_EQ(thrown_by([&] { write_genes(*writer, genes, dir / "out"); }),
                          (Thrown{"FormatError", (dir / "out").string() + ": " + message}));
                EXPECT_TRUE(testing::folder_names(dir.path()).empty());
            }
        }
    }
    // Working files may pass on nothing.
    TempDir dir;
    auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
    writer->require_markers = false;
    write_genes(*writer, {}, dir / "out");
    EXPECT_TRUE(testing::folder_names(dir / "out").empty());
}

// NEXUS readers take "_" in an unquoted name for a space.
TEST(BreakingNames, NexusNamesThatReadersTakeAsOne) {
    TempDir dir;
    auto writer = writer_with(FileType::File, FileFormat::Nexus, {{"sanitize", false}});
    EXPECT_EQ(thrown_by([&] {
                  write_genes(*writer,
                              {make_gene("COI", {{"Bufo bufo", "AC"}, {"Rana", "AC"}, {"Bufo_bufo", "AC"}})},
                              dir / "out.nex");
              }),
              (Thrown{"FormatError",
                      (dir / "out.nex").string() +
                          ": sample names 'Bufo bufo' and 'Bufo_bufo' of marker 'COI' are one name to "
                          "NEXUS readers, which read \"_\" as a space; " +
                          kAdvice + "sample"}));
    EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    // Quoted, "_" stays itself: 'a_b c' and 'a b c' are two names.
    write_genes(*writer, {make_gene("COI", {{"a_b c", "AC"}, {"a b c", "AC"}})}, dir / "ok.nex");
    EXPECT_NE(testing::read_file(dir / "ok.nex").find("'a_b c' AC\n'a b c' AC\n"), std::string::npos);
}

TEST(BreakingNames, PartitionFinderNames) {
    struct Case {
        std::string marker;
        int frame;
        std::string alignment;
        std::string error;  // empty: written
    };
    const std::string block =
        " in a PartitionFinder configuration, whose names hold only letters, digits, \"_\" "
        "and \"-\" (it holds ";
    const std::vector<Case> cases = {
        {"COI-5P_a", 0, "alignment.phy", ""},
        {"cyt b", 0, "alignment.phy",
         "marker 'cyt b' cannot be named 'cyt b'" + block + "' '); " + kAdvice + "marker"},
        {"COI+1", 0, "alignment.phy",
         "marker 'COI+1' cannot be named 'COI+1'" + block + "'+'); " + kAdvice + "marker"},
        {"COI.1", 1, "alignment.phy",
         "marker 'COI.1' cannot be named 'COI.1_1st'" + block + "'.'); " + kAdvice + "marker"},
        {"COI", 0, "my data.phy",
         "the Alignment File name 'my data.phy' holds white space, which PartitionFinder takes as the end of "
         "the name; choose a name without it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker + " " + c.alignment);
        TempDir dir;
        auto writer = writer_with(FileType::Directory, FileFormat::PartitionFinder,
                                  {{"sanitize", false}, {"alignment", Value(c.alignment)}});
        auto gene = make_gene(c.marker, {{"s1", "ACG"}, {"s2", "ACG"}});
        gene.reading_frame = c.frame;
        auto thrown = thrown_by([&] { write_genes(*writer, {gene}, dir / "pf"); });
        if (c.error.empty()) {
            EXPECT_EQ(thrown.kind, "<none>") << thrown.message;
            continue;
        }
        EXPECT_EQ(thrown,
                  (Thrown{"FormatError", (dir / "pf" / "partition_finder.cfg").string() + ": " + c.error}));
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
}

// IQ-TREE cuts 'cyt b' to "cyt", so the set would name a marker that is not there.
TEST(BreakingNames, IqTreeCharsetNames) {
    for (int frame : {0, 1}) {
        TempDir dir;
        auto writer = writer_with(FileType::ZipArchive, FileFormat::IQTree, {{"sanitize", false}});
        auto gene = make_gene("cyt b", {{"s1", "ACG"}, {"s2", "ACG"}});
        gene.reading_frame = frame;
        const std::string set = frame == 0 ? "cyt b" : "cyt b_1st";
        EXPECT_EQ(thrown_by([&] { write_genes(*writer, {gene}, dir / "iq.zip"); }),
                  (Thrown{"FormatError",
                          (dir / "iq.zip" / "alignment.nex").string() + ": marker 'cyt b' cannot be named '" +
                              set + "' in an IQ-TREE partition file, which ends a name at white space; " +
                              kAdvice + "marker"}));
        EXPECT_TRUE(testing::folder_names(dir.path()).empty());
    }
}

}  // namespace
}  // namespace loomset
