/*
 * Checks how the charset operator turns a stream of genes into column ranges of their
 * concatenation, and which genes it refuses. The genes pass through unchanged in name and order
 * while the operator records a range for each, so its result is complete once the stream has been
 * consumed. Output is redirected into a string to show that nothing is printed.
 */
#include <gtest/gtest.h>

#include "library/util/output.h"
#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::thrown_by;

class CapturedOutput : public OutputSink {
public:
    void write(std::string_view text) override { text_ += text; }
    std::string text_;
};

// The absent 's2' has no length and does not make the gene ragged; the all-gap 's3' counts with
// its full length.
GeneSeries gene_of_length(std::string name, std::size_t length, int frame = 0) {
    auto gene =
        make_gene(std::move(name),
                  {{"s1", std::string(length, 'A')}, {"s2", std::nullopt}, {"s3", std::string(length, '-')}});
    gene.reading_frame = frame;
    return gene;
}

TEST(ExtractCharsets, RecordsTheColumnRangesInStreamOrder) {
    auto sink = std::make_shared<CapturedOutput>();
    auto guard = redirect(sink);
    // Held by a shared pointer so that the test can still read the ranges after handing the
    // operator to the stream.
    auto extract = std::make_shared<OpExtractCharsets>();
    auto stream =
        GeneStream(std::vector<GeneSeries>{gene_of_length("COI", 100, 2), gene_of_length("16S", 50)})
            .pipe(extract);
    // Nothing is recorded before the stream is consumed.
    EXPECT_TRUE(extract->charsets().empty());
    std::vector<std::string> passed = testing::names(stream);
    EXPECT_EQ(passed, (std::vector<std::string>{"COI", "16S"}));
    ASSERT_EQ(extract->charsets().size(), 2U);
    EXPECT_EQ(extract->charsets()[0], (Charset{"COI", 1, 100, 2, GeneSeries::defaults.codon_names}));
    // Positions count from 1: 'COI' takes 1 to 100, so '16S' starts at 101.
    EXPECT_EQ(extract->charsets()[1], (Charset{"16S", 101, 50, 0, GeneSeries::defaults.codon_names}));
    EXPECT_EQ(sink->text_, "");  // quiet: a large dataset has thousands of markers
}

TEST(ExtractCharsets, RefusesRaggedAndEmptyGenes) {
    auto sink = std::make_shared<CapturedOutput>();
    auto guard = redirect(sink);
    OpExtractCharsets extract;
    EXPECT_EQ(thrown_by([&] {
                  extract(make_gene("COI", {{"s1", "ACGT"}, {"s2", "AC"}}));
              }).message,
              "cannot place gene 'COI' in the concatenation: its sequences are not all of the same length");
    EXPECT_EQ(thrown_by([&] {
                  extract(make_gene("16S", {{"s1", std::nullopt}}));
              }).message,
              "cannot place gene '16S' in the concatenation: it has no sequences");
    // Neither refused gene leaves a range behind.
    EXPECT_TRUE(extract.charsets().empty());
    EXPECT_EQ(sink->text_, "");
}

}  // namespace
}  // namespace loomset
