// The outlier test on N threads beside the writer gives the records of one, through a real
// export: the same map, in the same order, and the test's log in marker order.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "gui/model/concatenation.h"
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
using loomset::testing::TempDir;

using Capture = loomset::testing::TextSink;

// Each marker: eight samples close to one ancestor, sample (m % 8) far from it; marker "M05"
// has one sequence shorter than the others, so its test fails with a message.
void write_markers(TempDir& dir, Concatenation& data) {
    std::mt19937 random(7);
    const char bases[] = "ACGT";
    for (int m = 0; m < 14; ++m) {
        std::string ancestor(60, 'A');
        for (char& c : ancestor)
            c = bases[random() % 4];
        std::string text;
        for (int s = 0; s < 8; ++s) {
            std::string sequence = ancestor;
            const unsigned percent = s == m % 8 ? 60 : 3;
            for (char& c : sequence)
                if (random() % 100 < percent) c = bases[random() % 4];
            if (s == 2) sequence.replace(10, 4, "--N?");
            if (m == 5 && s == 3) sequence.pop_back();
            text += ">s" + std::to_string(s) + "\n" + sequence + "\n";
        }
        char name[16];
        std::snprintf(name, sizeof name, "M%02d.fas", m);
        data.add_file(file_info_from_path(dir.write(std::string("in/") + name, text), data.samples));
    }
}

struct Outcome {
    RecordOutliers::Payload outliers;
    std::vector<std::string> titles;
    std::string log;  // the test's own lines, without the export's lines
};

Outcome export_with(int jobs) {
    TempDir dir;
    Concatenation data;
    write_markers(dir, data);
    MarkerCache align{"concat_mafft_cache_"};
    const auto plan = export_plan(data, &align, true, nullptr, {});
    auto capture = std::make_shared<Capture>();
    Redirect quiet(capture);
    DiagnoserParams params;
    params.report = false;
    params.outliers = true;
    params.iqr = 1.0;
    Diagnoser diagnoser(params, jobs,
                        fs::path(LOOMSET_TEST_DATA_DIR) / ".." / ".." / "gui" / "docs" / "diagnoser.json");
    diagnoser.filename = (dir / "out").string();
    ExportExtras extras;
    extras.diagnoser = &diagnoser;
    auto writer = get_writer(FileType::Directory, FileFormat::Fasta);
    writer->set("padding", Value(""));  // so M05 stays ragged
    run_export(plan, *writer, dir / "out", {}, extras);

    Outcome outcome;
    for (const auto& record : diagnoser.get_record_log()) {
        outcome.titles.push_back(record.title);
        if (const auto* found = dynamic_cast<const RecordOutliers*>(record.data.get()))
            outcome.outliers.insert(found->data.begin(), found->data.end());
    }
    std::istringstream lines(capture->text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Exporting", 0) != 0 && line.find(dir.path().string()) == std::string::npos)
            outcome.log += line + "\n";
    return outcome;
}

TEST(DiagnoserJobs, RecordsAndLogOfAnyNumberOfJobsAreThoseOfOne) {
    const Outcome one = export_with(1);
    // The known answers first, so that equal results cannot be equally wrong.
    ASSERT_EQ(one.outliers.size(), 14u);
    for (const auto& [marker, entry] : one.outliers) {
        if (marker == "M05") {
            ASSERT_TRUE(std::holds_alternative<std::string>(entry)) << marker;
            EXPECT_FALSE(std::get<std::string>(entry).empty());
            continue;
        }
        const int m = std::stoi(marker.substr(1));
        const auto* samples = std::get_if<std::vector<std::string>>(&entry);
        ASSERT_TRUE(samples) << marker << ": " << std::get<std::string>(entry);
        EXPECT_NE(std::find(samples->begin(), samples->end(), "s" + std::to_string(m % 8)), samples->end())
            << marker;
    }
    EXPECT_NE(one.log.find("Analyzing 'M13'."), std::string::npos);
    for (int jobs : {2, 8}) {
        const Outcome many = export_with(jobs);
        EXPECT_EQ(many.outliers, one.outliers) << jobs << " jobs";
        EXPECT_EQ(many.titles, one.titles) << jobs << " jobs";
        EXPECT_EQ(many.log, one.log) << jobs << " jobs";
    }
}

}  // namespace
}  // namespace loomset::gui::model
