// The diagnoser on a real export: FASTA files on disk read through its input tap, written by a
// real writer carrying its filters, and the records it gives afterwards, with the files they
// save.

#include <gtest/gtest.h>

#include <regex>

#include "gui/model/diagnoser.h"
#include "gui/model/gene_sources.h"
#include "library/readers/readers.h"
#include "library/util/error.h"
#include "library/util/output.h"
#include "library/writers/writer_registry.h"
#include "support/test_support.h"

namespace loomset::gui::model {
namespace {

namespace fs = std::filesystem;
using loomset::testing::read_file;
using loomset::testing::TempDir;

class Discard : public OutputSink {
public:
    void write(std::string_view) override {}
};

fs::path texts() {
    return fs::path(LOOMSET_TEST_DATA_DIR) / ".." / ".." / "gui" / "docs" / "diagnoser.json";
}

// Samples s1 to s5 share COI (s5 differs from the four others at one site) and 16S (two
// samples, of unequal length); x1 and x2 have only rag1 and share nothing with the s samples.
class DiagnoserTest : public ::testing::Test {
protected:
    void SetUp() override {
        inputs = {dir.write("in/COI.fas",
                            ">s1\nACGTACGT\n>s2\nACGTACGT\n>s3\nACGTACGT\n>s4\nACGTACGT\n>s5\nACGTACGA\n"),
                  dir.write("in/16S.fas", ">s1\nACGTAC\n>s2\nACG\n"),
                  dir.write("in/rag1.fas", ">x1\nACGTTT\n>x2\nACGTTA\n")};
    }

    // Exports the inputs with `writer` to `target` through the diagnoser's taps.
    void run(Diagnoser& diagnoser, FileWriter& writer, const fs::path& target) {
        auto quiet = redirect(std::make_shared<Discard>());
        std::vector<StreamOpener> opens;
        for (const auto& path : inputs)
            opens.push_back([path] { return read_from_path(path); });
        opens = diagnoser.pipe_input_streams(std::move(opens));
        diagnoser.modify_writer_filters(writer);
        writer(chained_streams({opens.begin(), opens.end()}), target);
    }

    const Record* find(const RecordLog& log, const std::string& title_start) {
        for (const auto& record : log)
            if (record.title.rfind(title_start, 0) == 0) return &record;
        return nullptr;
    }

    TempDir dir;
    std::vector<fs::path> inputs;
};

TEST_F(DiagnoserTest, AConcatenatedExportGivesTheReportAndTheFindingsOfItsData) {
    Diagnoser diagnoser(DiagnoserParams{}, texts());
    const fs::path target = dir / "sequences_20231101T120000.fas";
    diagnoser.filename = target.string();
    diagnoser.timestamp = "20231101T120000";
    diagnoser.scheme = "Concatenated Fasta";
    auto writer = get_writer(FileType::File, FileFormat::Fasta);  // pads with "-"
    run(diagnoser, *writer, target);
    EXPECT_EQ(diagnoser.input_files_count, 3);

    auto report = diagnoser.get_summary_report();
    ASSERT_TRUE(report);
    const auto& total = dynamic_cast<const RecordTotal&>(*report->total.data);
    ASSERT_GE(total.data.size(), 4u + 14u);
    EXPECT_EQ(total.data[0], (std::pair<std::string, StatValue>{"Output filename", target.string()}));
    EXPECT_EQ(total.data[1].second, StatValue(std::string("20231101T120000")));
    EXPECT_EQ(total.data[2].second, StatValue(std::string("Concatenated Fasta")));
    EXPECT_EQ(total.data[3].second, StatValue(std::int64_t{3}));
    for (const auto& [label, value] : total.data) {
        SCOPED_TRACE(label);
        if (label == "Number of markers") {
            EXPECT_EQ(value, StatValue(std::int64_t{3}));
        } else if (label == "Number of samples") {
            EXPECT_EQ(value, StatValue(std::int64_t{7}));
        } else if (label.find("(%)") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(std::get<std::string>(value), std::regex(R"(\d+\.\d)")));
        } else if (label.rfind("Average", 0) == 0) {
            EXPECT_TRUE(std::regex_match(std::get<std::string>(value), std::regex(R"(\d+\.\d\d)")));
        }
    }
    // Each input file once, as read.
    const auto& files = dynamic_cast<const RecordByInput&>(*report->by_input.data);
    EXPECT_EQ(files.data.size(), 3u);
    EXPECT_EQ(dynamic_cast<const RecordByGene&>(*report->by_gene.data).data.size(), 3u);
    EXPECT_EQ(dynamic_cast<const RecordByTaxon&>(*report->by_taxon.data).data.size(), 7u);
    // Every record file carries the target's name in front.
    EXPECT_EQ(report->by_taxon.data->export_name(), "sequences_20231101T120000_summary_per_sample.tsv");

    const RecordLog log = diagnoser.get_record_log();
    // Padding, disjoint groups, pairs; outliers are off by default.
    ASSERT_EQ(log.size(), 3u);
    const Record& padded = log.records()[0];
    EXPECT_EQ(padded.type, RecordFlag::Warn);
    const auto& padded_table = dynamic_cast<const RecordPadded&>(*padded.data);
    EXPECT_EQ(padded_table.data.keys, std::vector<std::string>{"16S"});
    const Record& groups = log.records()[1];
    EXPECT_EQ(groups.type, RecordFlag::Warn);
    groups.data->export_to(dir / groups.data->export_name());
    EXPECT_EQ(read_file(dir / "sequences_20231101T120000_disjoint_groups.txt"),
              "Group 1\n-------------\ns1\ns2\ns3\ns4\ns5\n\nGroup 2\n-------------\nx1\nx2\n\n");
    const Record& pairs = log.records()[2];
    EXPECT_EQ(pairs.type, RecordFlag::Warn);
    EXPECT_EQ(dynamic_cast<const RecordForeign&>(*pairs.data).data.size(), 10u);
}

TEST_F(DiagnoserTest, AMarkerTheOutlierTestCannotTakeIsNamedNotCalledClean) {
    DiagnoserParams params;
    params.report = false;
    params.disjoint = false;
    params.foreign = false;
    params.outliers = true;
    Diagnoser diagnoser(params, texts());
    // One file per marker, unpadded: 16S stays ragged and cannot be tested.
    auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
    writer->set("padding", Value(""));
    run(diagnoser, *writer, dir / "out");
    EXPECT_FALSE(diagnoser.get_summary_report());
    const RecordLog log = diagnoser.get_record_log();
    ASSERT_EQ(log.size(), 2u);
    const Record& found = log.records()[0];
    EXPECT_EQ(found.type, RecordFlag::Warn);
    const auto& outliers = dynamic_cast<const RecordOutliers&>(*found.data);
    EXPECT_EQ(std::get<std::vector<std::string>>(outliers.data.at("COI")), std::vector<std::string>{"s5"});
    const Record& untested = log.records()[1];
    EXPECT_EQ(untested.type, RecordFlag::Warn);
    EXPECT_NE(untested.title.find("16S"), std::string::npos) << untested.title;
    const auto& failed = dynamic_cast<const RecordOutliers&>(*untested.data);
    ASSERT_EQ(failed.data.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::string>(failed.data.at("16S")));
    // The statistics are not attached when only the outlier test is on.
    EXPECT_EQ(writer->filters.size(), 2u);
}

TEST_F(DiagnoserTest, ConnectedSamplesGiveInfoRecordsAndNoOptionGivesNothing) {
    inputs.pop_back();                 // without rag1 every sample shares COI
    inputs.erase(inputs.begin() + 1);  // and without the ragged 16S every test can run
    DiagnoserParams all;
    all.outliers = true;
    all.iqr = 1e9;
    Diagnoser connected(all, texts());
    run(connected, *get_writer(FileType::File, FileFormat::Fasta), dir / "a.fas");
    std::vector<RecordFlag> flags;
    for (const auto& record : connected.get_record_log())
        flags.push_back(record.type);
    // No padding; disjoint and pairs: Info; COI's lone difference is an outlier whatever the
    // coefficient, so that record warns.
    EXPECT_EQ(flags, (std::vector<RecordFlag>{RecordFlag::Info, RecordFlag::Info, RecordFlag::Warn}));

    Diagnoser none(DiagnoserParams{false, false, false, false, 20.0}, texts());
    auto writer = get_writer(FileType::File, FileFormat::Fasta);
    run(none, *writer, dir / "b.fas");
    EXPECT_FALSE(none.get_summary_report());
    EXPECT_TRUE(none.get_record_log().empty());
    EXPECT_EQ(writer->filters.size(), 1u);
    EXPECT_TRUE(fs::is_directory(none.export_dir()));
    EXPECT_EQ(none.export_dir().filename().string().rfind("concat_diagnose_", 0), 0u);
}

TEST_F(DiagnoserTest, MissingOrBrokenTextsAreAnInstallationFault) {
    EXPECT_THROW(Diagnoser(DiagnoserParams{}, dir / "missing.json"), InternalError);
    EXPECT_THROW(Diagnoser(DiagnoserParams{}, dir.write("broken.json", "{\"report\": ")), InternalError);
    EXPECT_THROW(Diagnoser(DiagnoserParams{}, dir.write("short.json", "{\"report\": {}}")), InternalError);
}

}  // namespace
}  // namespace loomset::gui::model
