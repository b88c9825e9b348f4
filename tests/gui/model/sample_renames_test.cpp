// Sample renames across markers and the names that look like one sample spelled two ways, on
// real files: what the Files page finds, what a rename or a table of renames refuses, and what
// an export writes and reports with them.

#include "gui/model/sample_renames.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/model/diagnoser.h"
#include "gui/model/export_run.h"
#include "gui/model/export_stream.h"
#include "gui/model/file_info.h"
#include "gui/model/marker_cache.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::read_file;
using loomset::testing::TempDir;

// Fixture for the rename tests. Each test gets fresh, empty data and a temporary folder, fills the
// data through load(), and then works on markers that were read from real files. Refusals are
// compared by their full text through message().
class SampleRenaming : public ::testing::Test {
protected:
    // Inputs go under "in/", apart from the exports that the last test writes straight into the
    // folder. The marker takes its name from the file, so "COI.fas" loads marker "COI".
    void load(const std::string& name, const std::string& content) {
        data.add_file(file_info_from_path(dir.write("in/" + name, content), data.samples));
    }
    // Two files that spell Bufo bufo two ways; Rana is spelled one way.
    void loadFrogs() {
        load("COI.fas", ">Bufo_bufo\nACGT\n>Rana\nACGA\n");
        load("16S.fas", ">Bufo bufo\nGGCC\n>Rana\nGGCA\n");
    }
    // Gives back the text of the refusal. An action that refuses nothing yields a placeholder that
    // matches no expected text, so the comparison fails; an exception of another type passes
    // through and fails the test.
    std::string message(const std::function<void()>& action) {
        try {
            action();
        } catch (const InvalidSampleRename& error) {
            return error.what();
        }
        return "(nothing thrown)";
    }

    // Declared before the data, so it is destroyed after it.
    TempDir dir;
    Concatenation data;
};

TEST_F(SampleRenaming, TheFilesPageFindsTwoSpellingsAndARenameJoinsThem) {
    loadFrogs();
    auto groups = similar_samples(data);
    // Rana is in both files but under one spelling, so it forms no group. The sizes are asserted
    // because the lines below index into the vectors.
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_EQ(groups[0].spellings.size(), 2U);
    EXPECT_EQ(groups[0].spellings[0].name, "Bufo_bufo");
    EXPECT_EQ(groups[0].spellings[0].markers, std::vector<std::string>{"COI"});
    EXPECT_EQ(groups[0].spellings[1].name, "Bufo bufo");
    EXPECT_EQ(groups[0].spellings[1].markers, std::vector<std::string>{"16S"});

    rename_sample(data, "Bufo bufo", "Bufo_bufo");
    // The map goes from the name as read to the name exported; the loaded names themselves stay as
    // they were.
    EXPECT_EQ(data.sample_renames, (model::SampleRenames{{"Bufo bufo", "Bufo_bufo"}}));
    EXPECT_TRUE(similar_samples(data).empty());
    // A name stands for every sample exported under it.
    rename_sample(data, "Bufo_bufo", "Bufo bufo");
    // Both samples were exported as "Bufo_bufo", so both are renamed. The one read as "Bufo bufo"
    // is back at its own name and loses its entry, which leaves one entry for the other.
    EXPECT_EQ(data.sample_renames, (model::SampleRenames{{"Bufo_bufo", "Bufo bufo"}}));
    // A sample given its name as read again has no rename.
    rename_sample(data, "Bufo_bufo", "Bufo_bufo");
    // No sample is exported as "Bufo_bufo" at this point, so the old name has to be found among
    // the names as read.
    EXPECT_TRUE(data.sample_renames.empty());
}

TEST_F(SampleRenaming, DeletedMarkersAreNotCompared) {
    loadFrogs();
    // A marker without a translation counts as deleted though it stays in the data. Only COI is
    // left to compare, and it holds one spelling.
    data.charsets().at("16S")->translation.reset();
    EXPECT_TRUE(similar_samples(data).empty());
}

TEST_F(SampleRenaming, TheExamplesHoldNone) {
    const fs::path examples = fs::path(LOOMSET_TEST_DATA_DIR) / ".." / ".." / "examples";
    for (const auto* name : {"COI.fas", "16S.phy", "nuclear.zip"})
        data.add_file(file_info_from_path(examples / name, data.samples));
    // Three files give four markers, as the zip holds two. The count shows that the empty result
    // below does not come from an empty load.
    EXPECT_EQ(data.charset_count(), 4U);
    EXPECT_TRUE(similar_samples(data).empty());
}

TEST_F(SampleRenaming, ARenameThatNamesNoSampleOrMakesTwoSamplesOneIsRefused) {
    loadFrogs();
    EXPECT_EQ(message([&] { rename_sample(data, "Hyla", "H"); }), "\"Hyla\" names no loaded sample");
    // Both names occur within COI, so the rename would give that marker two rows of one name.
    // "Bufo bufo" could become "Bufo_bufo" above because no marker holds both.
    EXPECT_EQ(message([&] { rename_sample(data, "Rana", "Bufo_bufo"); }),
              "renaming \"Rana\" to \"Bufo_bufo\", marker \"COI\" would have two samples named \"Bufo_bufo\" "
              "(\"Bufo_bufo\" and \"Rana\")");
    EXPECT_TRUE(data.sample_renames.empty());
}

TEST_F(SampleRenaming, TablesOfTabsOrCommasWithQuotesAndCrLf) {
    const auto lines = parse_rename_table("a\tb\r\n\r\n\"c, d\",e\n  f , g  \nh\t\"i\"");
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_EQ(lines[1].from, "c, d");
    EXPECT_EQ(lines[1].line, 3);
    EXPECT_EQ(lines[2].from, "f");
    EXPECT_EQ(lines[2].to, "g");
    // A tab-separated line takes its fields as they are.
    EXPECT_EQ(lines[3].to, "\"i\"");
    // One column, three columns and an empty old name, each on the second line after a good first
    // one.
    for (const auto* bad : {"a\tb\nonly one\n", "a\tb\nx\ty\tz\n", "a,b\n,y\n"})
        EXPECT_EQ(
            message([&] { parse_rename_table(bad); }),
            "Line 2: expected two columns, the old name and the new name, separated by a tab or a comma")
            << bad;
}

TEST_F(SampleRenaming, ATableAppliesAllItsLinesOrNone) {
    loadFrogs();
    load("rag1.fas", ">V12\nTTTT\n>V13\nTTTA\n");
    EXPECT_EQ(message([&] { rename_samples(data, parse_rename_table("Rana\tR\nnobody\tX\n")); }),
              "Line 2: \"nobody\" names no loaded sample");
    EXPECT_EQ(message([&] { rename_samples(data, parse_rename_table("Rana\tR\nV12\tV12x\nV13\tV12x\n")); }),
              "Line 3: renaming \"V13\" to \"V12x\", marker \"rag1\" would have two samples named \"V12x\" "
              "(\"V12\" and \"V13\")");
    EXPECT_TRUE(data.sample_renames.empty());

    // Lines are read against the names before the table: two of them may swap names.
    rename_samples(data, parse_rename_table("V12,V13\nV13,V12\nBufo bufo,Bufo_bufo\n"));
    // Applied one at a time, V12 to V13 would already clash in rag1, so clashes have to be judged
    // on the names after the whole table.
    EXPECT_EQ(data.sample_renames,
              (model::SampleRenames{{"V12", "V13"}, {"V13", "V12"}, {"Bufo bufo", "Bufo_bufo"}}));
}

TEST_F(SampleRenaming, AnExportWritesOneRowForTheRenamedSampleAndValidatesTheNamesWritten) {
    loadFrogs();
    const fs::path texts = fs::path(LOOMSET_TEST_DATA_DIR) / ".." / ".." / "gui" / "docs" / "diagnoser.json";
    Redirect quiet(std::make_shared<loomset::testing::TextSink>());
    MarkerCache align{"concat_mafft_cache_"};
    auto exportTo = [&](const fs::path& target, Diagnoser& diagnoser) {
        // The name of the exported table is made from this one: "before.fas" gives
        // "before_similar_samples.tsv".
        diagnoser.filename = target.string();
        ExportExtras extras;
        extras.diagnoser = &diagnoser;
        auto writer = get_writer(FileType::File, FileFormat::Fasta);
        // The names have to reach the file unchanged, since the two spellings differ only in a
        // space and an underscore.
        writer->set("sanitize", false);
        run_export(export_plan(data, &align, true, nullptr, {}), *writer, target, {}, extras);
    };

    // As loaded: two half-empty rows, and a finding that names both spellings.
    Diagnoser first({}, texts);
    exportTo(dir / "before.fas", first);
    // Each marker is four columns wide, COI first. "Bufo bufo" has only 16S, so its row is four
    // gaps and then GGCC.
    EXPECT_EQ(read_file(dir / "before.fas"), ">Bufo bufo\n----GGCC\n>Bufo_bufo\nACGT----\n>Rana\nACGAGGCA\n");
    // Kept in a local variable because the pointer below refers to a record inside it.
    const auto log = first.get_record_log();
    const Record* similar = nullptr;
    for (const auto& record : log)
        if (record.title == "Samples that may be the same") similar = &record;
    ASSERT_NE(similar, nullptr);
    EXPECT_EQ(similar->type, RecordFlag::Warn);
    similar->data->export_to(dir / similar->data->export_name());
    EXPECT_EQ(similar->data->export_name(), "before_similar_samples.tsv");
    EXPECT_EQ(read_file(dir / "before_similar_samples.tsv"),
              "group\tspelling\tmarkers\n1\tBufo bufo\t16S\n1\tBufo_bufo\tCOI\n");  // markers by name

    // Renamed: one row, and no such finding.
    rename_sample(data, "Bufo bufo", "Bufo_bufo");
    // A new diagnoser, so that no finding of the first export can turn up in the second log.
    Diagnoser second({}, texts);
    exportTo(dir / "after.fas", second);
    // The halves ACGT and GGCC, from two samples as read, now stand in one row without filler
    // gaps.
    EXPECT_EQ(read_file(dir / "after.fas"), ">Bufo_bufo\nACGTGGCC\n>Rana\nACGAGGCA\n");
    for (const auto& record : second.get_record_log())
        EXPECT_NE(record.title, "Samples that may be the same");
}

}  // namespace
}  // namespace loomset::gui::model
