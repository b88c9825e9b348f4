/*
 * Checks the operators OpTrimGblocks and OpTrimParewise against the engines they wrap, by running
 * an operator on a small gene and comparing its column with what the engine gives when called
 * directly on the same rows. The helper gene builds the input and texts turns a column back into
 * optional strings, so that absent rows are compared as well. Operators also print their mask, so
 * a Capture is installed with redirect before an operator is called, and the guard is held to the
 * end of the test.
 */
#include <gtest/gtest.h>

#include "engines/colsieve/colsieve.h"
#include "engines/parewise/msa.h"
#include "engines/trim_operators/trim_operators.h"
#include "library/util/output.h"

namespace loomset::engines {
namespace {

class Capture : public OutputSink {
public:
    void write(std::string_view text) override { text_.append(text); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Every entry gets an id from its position, absent ones included: a text, a nullopt and a text
// become s1, s2 and s3.
GeneSeries gene(const std::string& name, std::vector<std::optional<std::string>> sequences) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < sequences.size(); ++i)
        ids.push_back("s" + std::to_string(i + 1));
    return GeneSeries(Series::seqids(name, std::move(ids), std::move(sequences)));
}

// Copies the present texts into strings of their own, so the result can be edited without touching
// the gene.
std::vector<std::optional<std::string>> texts(const GeneSeries& g) {
    std::vector<std::optional<std::string>> out;
    for (std::size_t row = 0; row < g.column().size(); ++row) {
        auto text = g.column().sequence(row);
        out.push_back(text ? std::optional<std::string>(std::string(*text)) : std::nullopt);
    }
    return out;
}

// Twelve conserved columns, then three gappy ones, then twelve more conserved.
const std::vector<std::optional<std::string>> kRows = {
    "ACGTACGTACGT---ACGTACGTACGT",
    "ACGTACGTACGTA-GACGTACGTACGT",
    "ACGTACGTACGT-C-ACGTACGTACGT",
    "ACGTACGTACGTTTTACGTACGTACGT",
};

TEST(OpTrimGblocks, TrimsEveryPresentSequenceWithTheEnginesMask) {
    auto capture = std::make_shared<Capture>();
    // The guard needs a name: an unnamed result would be destroyed at the end of this statement.
    auto guard = redirect(capture);
    colsieve::Options options(std::nullopt, std::nullopt, 8, 5, 5);
    OpTrimGblocks op(options);

    auto rows = kRows;
    // The absent row goes second, so the present ones sit at 0, 2, 3 and 4 and any shift of rows
    // in the output would show.
    rows.insert(rows.begin() + 1, std::nullopt);
    auto input = gene("COI", rows);
    auto out = op.call(input);

    // The engine sees the present rows only. The views point into kRows, which outlives them.
    std::vector<std::string_view> present;
    for (const auto& r : kRows)
        present.emplace_back(*r);
    // compute_mask is given a copy, so that this direct call leaves options as it was.
    colsieve::Options fresh = options;
    std::string mask = colsieve::compute_mask(std::span<const std::string_view>(present), fresh);
    EXPECT_EQ(mask, std::string(12, '#') + "..." + std::string(12, '#'));

    auto expected = texts(input);
    // Rows of 27 characters lose the three dotted columns and keep 24; absent rows are skipped and
    // stay nullopt.
    for (auto& t : expected)
        if (t) t = colsieve::trim_sequence(*t, mask);
    EXPECT_EQ(texts(*out), expected);
    EXPECT_FALSE(out->column().has(1)) << "absent entries stay absent";
    EXPECT_EQ(capture->text(), "COI: " + mask + "\n\n");
    EXPECT_TRUE(op.genes.contains("COI"));
    EXPECT_FALSE(op.options().IS.has_value()) << "derived thresholds never reach the next gene";
    EXPECT_EQ(texts(input)[0], kRows[0]) << "the given gene is unchanged";
}

TEST(OpTrimGblocks, GeneWithoutSequencesPassesUnchanged) {
    auto capture = std::make_shared<Capture>();
    auto guard = redirect(capture);
    OpTrimGblocks op;
    auto empty = gene("16S", {std::nullopt, std::nullopt});
    auto out = op.call(empty);
    // Compares pointers, not contents: the output must share the input's sequence storage.
    EXPECT_EQ(out->column().sequences_ptr().get(), empty.column().sequences_ptr().get());
    EXPECT_EQ(capture->text(), "16S: N/A\n\n");
    EXPECT_FALSE(op.genes.contains("16S"));
}

TEST(OpTrimParewise, TrimsWithTheEngineAndLogsItsMask) {
    auto capture = std::make_shared<Capture>();
    auto guard = redirect(capture);
    ParewiseOptions options = ParewiseOptions::from_map({{"mode", Value(std::string("gappy"))},
                                                         {"gap_characters", Value(std::string("-"))},
                                                         {"gaps", Value(0.5)}});
    OpTrimParewise op(options);
    auto out = op.call(gene("COI", kRows));

    parewise::Alignment alignment;
    for (std::size_t i = 0; i < kRows.size(); ++i)
        alignment.push_back({"s" + std::to_string(i + 1), "", "", *kRows[i]});
    parewise::MSA msa(alignment, {'-'});
    msa.trim(parewise::TrimmingMode::gappy, 0.5);
    // Each middle column has two gaps in four rows, exactly the 0.5 given as the limit. If none
    // were trimmed, an operator that did nothing would pass the comparison below.
    ASSERT_NE(msa.mask().find('.'), std::string::npos) << "the fixture must trim something";
    auto trimmed = msa.to_bio_msa();
    for (std::size_t i = 0; i < kRows.size(); ++i)
        EXPECT_EQ(out->column().text(i), trimmed[i].seq);
    EXPECT_EQ(capture->text(), "COI: " + msa.mask() + "\n\n");
}

TEST(OpTrimParewise, EmptyGapDefinitionTakesTheDefaultsOfTheSequenceType) {
    auto capture = std::make_shared<Capture>();
    auto guard = redirect(capture);
    OpTrimParewise op(ParewiseOptions::from_map(
        {{"mode", Value(std::string("smart_gap"))}, {"gap_characters", Value(std::string())}}));
    // The trimmed gene is dropped, as only the options matter here: an empty gap definition does
    // not mean "no gaps" but is filled in, for these ACGT rows with the nucleotide set.
    op.call(gene("COI", kRows));
    EXPECT_EQ(op.options().gap_characters, parewise::DEFAULT_NT_GAP_CHARS);
}

}  // namespace
}  // namespace loomset::engines
