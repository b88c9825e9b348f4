// Diagnostic records: the order of a log, the names proposed for saving, and the files each
// kind of data writes.

#include <gtest/gtest.h>

#include <functional>

#include "gui/model/records.h"
#include "library/util/error.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

using loomset::testing::read_file;
using loomset::testing::TempDir;

// A record without data behind it: the log tests look only at the flag and the title.
Record record(RecordFlag flag, std::string title) {
    return Record{flag, std::move(title), "", nullptr};
}

std::vector<std::string> titles(const std::vector<Record>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r.title);
    return out;
}

// The flags are appended interleaved, so neither the appended order nor its reverse is already the
// sorted one.
TEST(RecordLogTest, SortedPutsFailuresThenWarningsThenInfoEachInAppendedOrder) {
    RecordLog log;
    log.append(record(RecordFlag::Info, "info 1"));
    log.append(std::nullopt);  // nothing: ignored
    log.append(record(RecordFlag::Warn, "warn 1"));
    log.append(record(RecordFlag::Info, "info 2"));
    log.append(record(RecordFlag::Fail, "fail 1"));
    log.append(record(RecordFlag::Warn, "warn 2"));
    // Six appends, but the empty one leaves no entry.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(titles(log.records()),
              (std::vector<std::string>{"info 1", "warn 1", "info 2", "fail 1", "warn 2"}));
    // Within one flag the appended order must survive, so the sort has to be stable: "warn 1"
    // stays before "warn 2" although "fail 1" came between them.
    EXPECT_EQ(titles(log.sorted()),
              (std::vector<std::string>{"fail 1", "warn 1", "warn 2", "info 1", "info 2"}));
}

// Warn and Fail share one glyph, so the glyph alone does not tell them apart; the name does.
TEST(RecordLogTest, FlagsHaveTheirNamesAndGlyphs) {
    EXPECT_EQ(flag_glyph(RecordFlag::Void), "➤");
    EXPECT_EQ(flag_glyph(RecordFlag::Info), "✔");
    EXPECT_EQ(flag_glyph(RecordFlag::Warn), "✘");
    EXPECT_EQ(flag_glyph(RecordFlag::Fail), "✘");
    EXPECT_EQ(flag_name(RecordFlag::Warn), "Warn");
}

// rows[i] belongs to keys[i] and has one value per entry of columns. The key is not among the
// columns: key_name stands for it and it is written as the first cell of the row.
StatsTable table(std::string key_name, std::vector<std::string> columns, std::vector<std::string> keys,
                 std::vector<std::vector<StatValue>> rows) {
    return StatsTable{std::move(key_name), std::move(columns), std::move(keys), std::move(rows)};
}

// make builds the record with or without a name pattern, so one case checks both forms. file_name
// is the name without a pattern, and content is the whole expected file, compared byte for byte.
struct KindCase {
    const char* name;
    std::function<std::shared_ptr<RecordData>(const std::optional<std::string>&)> make;
    std::string file_name;
    std::string content;
};

TEST(RecordDataTest, EachKindWritesItsFileUnderItsName) {
    // The values cover the cell formats: whole numbers stay without decimals, 41.26 is rounded to
    // 41.3, and 0.0 keeps its decimal. The last note holds a tab and quotes, so its cell is
    // wrapped in quotes and the inner quotes are doubled; otherwise the tab would split it into
    // two cells.
    const StatsTable samples = table("taxon", {"Nucleotides", "GC content (%)", "Note"}, {"Rana a", "Bufo b"},
                                     {{std::int64_t{120}, 41.26, std::string("plain")},
                                      {std::int64_t{0}, 0.0, std::string("has\ttab and \"quote\"")}});
    const std::vector<KindCase> cases{
        {"total",
         [](auto pattern) {
             // One line per entry, label and value, with no header line. The fraction 45.67 is
             // rounded to 45.7, while "41.3" is already text and passes unchanged.
             return std::make_shared<RecordTotal>(
                 RecordTotal::Payload{{"Output filename", std::string("/data/out.nex")},
                                      {"Number of samples", std::int64_t{3}},
                                      {"GC content (%)", std::string("41.3")},
                                      {"Average length", 45.67}},
                 pattern);
         },
         "summary_total.tsv",
         "Output filename\t/data/out.nex\nNumber of samples\t3\nGC content (%)\t41.3\nAverage "
         "length\t45.7\n"},
        {"per sample", [&](auto pattern) { return std::make_shared<RecordByTaxon>(samples, pattern); },
         "summary_per_sample.tsv",
         "taxon name\tNucleotides\tGC content (%)\tNote\nRana a\t120\t41.3\tplain\n"
         "Bufo b\t0\t0.0\t\"has\ttab and \"\"quote\"\"\"\n"},
        {"per marker",
         [](auto pattern) {
             // The key column's header is made from key_name: "gene" becomes "gene name".
             return std::make_shared<RecordByGene>(table("gene", {"Samples"}, {"COI"}, {{std::int64_t{4}}}),
                                                   pattern);
         },
         "summary_per_marker.tsv", "gene name\tSamples\nCOI\t4\n"},
        {"per input file",
         [](auto pattern) {
             // The key "file" gets the header "Input file name", not "file name" as the pattern of
             // the other kinds would give.
             return std::make_shared<RecordByInput>(
                 table("file", {"Format"}, {"a.fas"}, {{std::string("fasta")}}), pattern);
         },
         "summary_per_input_file.tsv", "Input file name\tFormat\na.fas\tfasta\n"},
        {"padded",
         [](auto pattern) {
             return std::make_shared<RecordPadded>(
                 table("gene", {"Padded to compensate for unequal sequence lengths", "Re-aligned by MAFFT"},
                       {"16S"}, {{std::string("yes"), std::string("no")}}),
                 pattern);
         },
         "padded.tsv",
         "gene name\tPadded to compensate for unequal sequence lengths\tRe-aligned by MAFFT\n16S\tyes\tno\n"},
        {"disjoint groups",
         [](auto pattern) {
             // Groups are numbered from 1 in payload order, and each one ends with a blank line,
             // the last included.
             return std::make_shared<RecordDisjoint>(RecordDisjoint::Payload{{"a", "b"}, {"c"}}, pattern);
         },
         "disjoint_groups.txt", "Group 1\n-------------\na\nb\n\nGroup 2\n-------------\nc\n\n"},
        {"pairs",
         [](auto pattern) {
             return std::make_shared<RecordForeign>(RecordForeign::Payload{{"a", "c"}, {"b", "c"}}, pattern);
         },
         "no_overlap_pairs.txt", "a\tc\nb\tc\n"},
        {"outliers",
         [](auto pattern) {
             // A marker's value is either a list of samples or a message. "B" has an empty list
             // and is left out of the file altogether, while the message of "C" is written where
             // the samples would stand.
             return std::make_shared<RecordOutliers>(
                 RecordOutliers::Payload{{"A", std::vector<std::string>{"s1", "s2"}},
                                         {"B", std::vector<std::string>{}},
                                         {"C", std::string("C: sequences of unequal length")}},
                 pattern);
         },
         "outliers.txt", "A\n-------------\ns1\ns2\n\nC\n-------------\nC: sequences of unequal length\n\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a pattern the proposed name is the kind's own file name.
        auto bare = c.make(std::nullopt);
        EXPECT_EQ(bare->export_name(), c.file_name);
        // The "{}" in the pattern is replaced by that same name, extension included, so the prefix
        // comes before "summary_total.tsv" and the like.
        auto prefixed = c.make("sequences_20231101T120000_{}");
        EXPECT_EQ(prefixed->export_name(), "sequences_20231101T120000_" + c.file_name);
        const auto path = dir / prefixed->export_name();
        // export_to writes to the path it is given; export_name only proposes a name, which the
        // caller joins to a folder.
        prefixed->export_to(path);
        EXPECT_EQ(read_file(path), c.content);
    }
}

TEST(RecordDataTest, AFileThatCannotBeWrittenFailsNamingItAndLeavesNothing) {
    TempDir dir;
    RecordForeign pairs(RecordForeign::Payload{{"a", "b"}});
    // The parent folder does not exist, so the file cannot be created there.
    const auto missing = dir / "no such folder" / "pairs.txt";
    try {
        pairs.export_to(missing);
        FAIL() << "no error";
    } catch (const OSError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    // Neither the missing folder nor a partial or temporary file may appear in the directory after
    // the failure.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // An existing file is replaced whole.
    const auto existing = dir.write("pairs.txt", "old content that is longer than the new one\n");
    // The new content is shorter than the old, so writing over the start without truncating would
    // leave the old tail behind.
    pairs.export_to(existing);
    EXPECT_EQ(read_file(existing), "a\tb\n");
}

TEST(SummaryReportTest, RecordsAreFoundByTheirKeys) {
    SummaryReport report;
    report.total.title = "Total";
    report.by_input.title = "Per input file";
    // Stops the test on null, since the next line dereferences the same result.
    ASSERT_NE(report.at("total"), nullptr);
    EXPECT_EQ(report.at("total")->title, "Total");
    EXPECT_EQ(report.at("by_input")->title, "Per input file");
    // Nothing was set for this key, and at answers with null instead of a record with an empty
    // title.
    EXPECT_EQ(report.at("by_sample"), nullptr);
}

}  // namespace
}  // namespace loomset::gui::model
