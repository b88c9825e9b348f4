/*
 * Checks the table that joins genes by sample key, one column per gene. Most tests feed genes
 * through from_stream or add_gene and then compare row order, cell texts and per-gene metadata.
 * Two kinds of gap must be kept apart: an ordinary join fills missing cells with empty text or
 * padding, while merging a gene that occurs twice can leave cells absent until a later join fills
 * them. A failed join must leave the frame as it was, which lets the failure tests try one bad
 * gene after another on the same frame.
 */
#include <gtest/gtest.h>

#include "library/model/gene_dataframe.h"
#include "model_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::names;
using testing::seqids;
using testing::texts;

using Strings = std::vector<std::string>;

GeneStream stream_of(std::vector<GeneSeries> genes) {
    return GeneStream(std::move(genes));
}

// The seqids helper reads a series, so the row index is wrapped in a nameless one with a
// placeholder sequence for each row.
Strings row_ids(const GeneDataFrame& frame) {
    return seqids(Series("", frame.rows(), SequenceList(frame.row_count())));
}

// An absent cell shows up as "<absent>", which keeps it distinct from a cell holding empty text.
Strings cells(const GeneDataFrame& frame, const std::string& name) {
    return texts(*frame.gene(name).series);
}

TEST(GeneDataFrame, OuterJoinSortsAndFillsMissingCellsWithEmptyText) {
    auto frame = GeneDataFrame::from_stream(stream_of(
        {make_gene("A", {{"s2", "AAA"}, {"s1", "A"}}), make_gene("B", {{"s1", "CC"}, {"s3", "C"}})}));
    // The genes have different key sets, so the rows are the sorted union; A has no s3 and B no
    // s2, and both cells become empty text.
    EXPECT_EQ(row_ids(frame), (Strings{"s1", "s2", "s3"}));
    EXPECT_EQ(cells(frame, "A"), (Strings{"A", "AAA", ""}));
    EXPECT_EQ(cells(frame, "B"), (Strings{"CC", "", "C"}));
    EXPECT_EQ(frame.genes(), (Strings{"A", "B"}));
}

TEST(GeneDataFrame, FillerPadsEveryColumnToItsLongestText) {
    auto frame = GeneDataFrame::from_stream(stream_of({make_gene("A", {{"s2", "AAA"}, {"s1", "A"}}),
                                                       make_gene("B", {{"s1", "CC"}, {"s3", "C"}})}),
                                            "-");
    // The width is worked out per column: A's longest text has 3 characters, so "A" becomes "A--"
    // and the missing s3 becomes "---", while B is padded to 2.
    EXPECT_EQ(cells(frame, "A"), (Strings{"A--", "AAA", "---"}));
    EXPECT_EQ(cells(frame, "B"), (Strings{"CC", "--", "C-"}));
    // A filler of two characters is refused even when the stream holds no genes.
    EXPECT_THROW(GeneDataFrame::from_stream(stream_of({}), "--"), InternalError);
}

// One join: the genes in the order they arrive and the row order expected afterwards. The
// description also supplies the test's name.
struct OrderCase {
    const char* what;
    std::vector<GeneSeries> genes;
    Strings rows;
};

class JoinOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(JoinOrder, FollowsTheOuterJoinRule) {
    auto frame = GeneDataFrame::from_stream(stream_of(GetParam().genes));
    EXPECT_EQ(row_ids(frame), GetParam().rows);
}

// Rows keep their order while the genes' keys agree in content and order, or while one side has no
// entries; otherwise they are sorted. Sorting goes by code point, not by alphabet: "B" (0x42)
// comes before "a" (0x61), and the two-byte letter comes last.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinOrder,
    ::testing::Values(
        OrderCase{"same keys same order keep it",
                  {make_gene("A", {{"s2", "A"}, {"s1", "A"}}), make_gene("B", {{"s2", "C"}, {"s1", "C"}})},
                  {"s2", "s1"}},
        OrderCase{"one gene keeps its order", {make_gene("A", {{"s2", "A"}, {"s1", "A"}})}, {"s2", "s1"}},
        OrderCase{"same keys other order sort",
                  {make_gene("A", {{"s2", "A"}, {"s1", "A"}}), make_gene("B", {{"s1", "C"}, {"s2", "C"}})},
                  {"s1", "s2"}},
        OrderCase{"gene without entries keeps the order",
                  {make_gene("A", {{"s2", "A"}, {"s1", "A"}}), make_gene("B", {})},
                  {"s2", "s1"}},
        OrderCase{"subset in other order sorts",
                  {make_gene("A", {{"s3", "A"}, {"s1", "A"}, {"s2", "A"}}), make_gene("B", {{"s2", "C"}})},
                  {"s1", "s2", "s3"}},
        OrderCase{"texts sort by code point",
                  {make_gene("A", {{"b", "A"}}), make_gene("B", {{"\xc3\xa9", "C"}, {"B", "C"}, {"a", "C"}})},
                  {"B", "a", "b", "\xc3\xa9"}},
        OrderCase{"first gene empty: later gene keeps its order and the first stays",
                  {make_gene("A", {}), make_gene("B", {{"s2", "C"}, {"s1", "C"}})},
                  {"s2", "s1"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so other
        // characters are replaced. Descriptions must still differ after that, because the names
        // have to be unique.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(GeneDataFrame, EmptyFirstGeneIsNotLost) {
    auto frame = GeneDataFrame::from_stream(
        stream_of({make_gene("A", {}), make_gene("B", {{"s2", "C"}, {"s1", "C"}})}));
    EXPECT_EQ(frame.columns(), (Strings{"A", "B"}));
    // The empty gene still gets a column, with an empty cell for each row that the later gene
    // brought in.
    EXPECT_EQ(cells(frame, "A"), (Strings{"", ""}));
}

TEST(GeneDataFrame, MultiLevelKeysSortLevelByLevel) {
    // One key has no second part. Keys are compared from the first level on, so "a" comes before
    // "x" whatever its tag, and within "x" the missing tag sorts before "1" and "2".
    SampleIndex a{{"seqid", "ali_tag"}, {{"x", "2"}, {"x", std::nullopt}, {"a", "9"}}};
    SampleIndex b{{"seqid", "ali_tag"}, {{"x", "1"}}};
    auto frame = GeneDataFrame::from_stream(
        stream_of({GeneSeries(Series("A", a, std::vector<std::optional<std::string>>{"1", "2", "3"})),
                   GeneSeries(Series("B", b, std::vector<std::optional<std::string>>{"4"}))}));
    SampleIndex rows = frame.rows();
    EXPECT_EQ(rows.levels, (Strings{"seqid", "ali_tag"}));
    EXPECT_EQ(rows.keys, (std::vector<SampleKey>{{"a", "9"}, {"x", std::nullopt}, {"x", "1"}, {"x", "2"}}));
}

TEST(GeneDataFrame, DuplicateGeneWithNewSamplesMergesIntoOneColumn) {
    GeneSeries a1 = make_gene("A", {{"s1", "AA"}, {"s2", "AT"}});
    // The two A genes carry different tags on purpose: tags do not count as incompatible metadata,
    // so the merge goes through.
    a1.tags.set("first", true);
    GeneSeries b = make_gene("B", {{"s1", "CC"}, {"s2", "CG"}});
    // These samples are new to the table, as merging requires, and stand in reverse order to show
    // that the resulting rows are sorted and not just appended.
    GeneSeries a2 = make_gene("A", {{"s4", "GG"}, {"s3", "TT"}});
    a2.tags.set("second", true);
    auto frame = GeneDataFrame::from_stream(stream_of({a1, b, a2}));
    // The gene list keeps the order of first appearance, unlike the column list.
    EXPECT_EQ(frame.genes(), (Strings{"A", "B"}));
    EXPECT_EQ(frame.columns(), (Strings{"B", "A"}));  // the merged column moves last
    EXPECT_EQ(row_ids(frame), (Strings{"s1", "s2", "s3", "s4"}));
    EXPECT_EQ(cells(frame, "A"), (Strings{"AA", "AT", "TT", "GG"}));
    // Other genes' cells in the new rows stay absent...
    EXPECT_EQ(cells(frame, "B"), (Strings{"CC", "CG", "<absent>", "<absent>"}));
    // ...and the first template is kept.
    EXPECT_TRUE(frame.metadata("A").tags.contains("first"));
    EXPECT_FALSE(frame.metadata("A").tags.contains("second"));

    // The next ordinary gene turns every absent cell into the empty text.
    frame.add_gene(make_gene("C", {{"s1", "A"}}));
    EXPECT_EQ(cells(frame, "B"), (Strings{"CC", "CG", "", ""}));
}

TEST(GeneDataFrame, MergedDuplicateAbsentCellsBecomePaddingWithFiller) {
    auto frame =
        GeneDataFrame::from_stream(stream_of({make_gene("A", {{"s1", "AA"}}), make_gene("B", {{"s1", "CCC"}}),
                                              make_gene("A", {{"s2", "GG"}})}),
                                   "?");
    // With a filler no further gene is needed: the cell left absent by the merge is padded to B's
    // width of 3.
    EXPECT_EQ(cells(frame, "B"), (Strings{"CCC", "???"}));
}

// Expects the frame to hold a gene A and the incoming gene to be another A. It records rows,
// columns and A's cells before the attempt and compares them after the exception, so a
// half-finished join would be noticed. It returns void because FAIL and ASSERT_TRUE leave the
// function with a plain return.
void expect_join_failure(GeneDataFrame& frame, const GeneSeries& incoming, const std::string& message) {
    const Strings rows_before = row_ids(frame);
    const Strings columns_before = frame.columns();
    const Strings a_before = cells(frame, "A");
    try {
        frame.add_gene(incoming);
        FAIL() << "join succeeded";
    } catch (const BadGeneJoin& e) {
        EXPECT_EQ(e.what(), message);
        EXPECT_STREQ(e.kind(), "BadGeneJoin");
        // Checked first because the next line dereferences it. The exception carries both the gene
        // already in the table and the refused one.
        ASSERT_TRUE(e.existing);
        EXPECT_EQ(e.existing->name(), "A");
        EXPECT_EQ(e.incoming.name(), "A");
    }
    EXPECT_EQ(row_ids(frame), rows_before);
    EXPECT_EQ(frame.columns(), columns_before);
    EXPECT_EQ(cells(frame, "A"), a_before);
}

TEST(GeneDataFrame, IncompatibleDuplicateFailsAndLeavesTheFrame) {
    GeneDataFrame frame;
    frame.add_gene(make_gene("A", {{"s1", "AA"}}));
    frame.add_gene(make_gene("B", {{"s2", "CC"}}));
    // Each variant starts from an A with the unused sample s9, so the one changed field is the
    // only reason left for a refusal.
    auto with = [](auto change) {
        GeneSeries gene = make_gene("A", {{"s9", "GG"}});
        change(gene);
        return gene;
    };
    const std::string incompatible = "Incompatible metadata for duplicate gene 'A'";
    expect_join_failure(frame, with([](GeneSeries& g) { g.gap = "*"; }), incompatible);
    expect_join_failure(frame, with([](GeneSeries& g) { g.missing = "?"; }), incompatible);
    expect_join_failure(frame, with([](GeneSeries& g) { g.genetic_code = 2; }), incompatible);
    expect_join_failure(frame, with([](GeneSeries& g) { g.reading_frame = -1; }), incompatible);
    expect_join_failure(frame, with([](GeneSeries& g) { g.codon_names[0] = "x"; }), incompatible);

    const std::string duplicate = "Duplicate index for duplicate gene 'A'";
    // s2 is a row of the table although A lacks it.
    expect_join_failure(frame, make_gene("A", {{"s3", "GG"}, {"s2", "TT"}}), duplicate);
    // A key repeated within the incoming gene is refused too, even though s3 is not yet a row of
    // the table.
    expect_join_failure(frame, make_gene("A", {{"s3", "GG"}, {"s3", "TT"}}), duplicate);
}

TEST(GeneDataFrame, RepeatedKeyInANewGeneIsRefused) {
    GeneDataFrame frame;
    frame.add_gene(make_gene("A", {{"s1", "AA"}}));
    // The gene name is new here, so the repeated key alone causes the refusal, and no column B may
    // remain.
    EXPECT_THROW(frame.add_gene(make_gene("B", {{"s1", "C"}, {"s1", "G"}})), BadGeneJoin);
    EXPECT_EQ(frame.columns(), (Strings{"A"}));
}

TEST(GeneDataFrame, LookupAndToStream) {
    GeneSeries a = make_gene("A", {{"s2", "AA"}});
    // Set before the join to show that reading frame and tags pass through the table into the
    // stream.
    a.reading_frame = 2;
    a.tags.set("PaddedLength", true);
    auto frame = GeneDataFrame::from_stream(stream_of({a, make_gene("B", {{"s1", "C"}})}));
    try {
        (void)frame.gene("Z");
        FAIL() << "unknown gene found";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Gene 'Z' not found");
    }
    GeneStream stream = frame.to_stream();
    // A stream made from a table carries no source.
    EXPECT_FALSE(stream.source());
    auto first = stream.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "A");
    EXPECT_EQ(first->reading_frame, 2);
    EXPECT_TRUE(first->tags.contains("PaddedLength"));
    // The gene comes out with the table's rows, not its own: s1 came from B, so A has empty text
    // there.
    EXPECT_EQ(seqids(*first->series), (Strings{"s1", "s2"}));
    EXPECT_EQ(texts(*first->series), (Strings{"", "AA"}));
    // The stream holds its own snapshot: later changes to the frame do not reach it.
    frame.add_gene(make_gene("C", {{"s3", "T"}}));
    // A was already taken from the stream, so only B is left; C, added to the frame afterwards,
    // must not appear.
    EXPECT_EQ(names(stream), (Strings{"B"}));
}

TEST(GeneDataFrame, CellsShareTheGenesBytes) {
    GeneSeries a = make_gene("A", {{"s1", std::string(1000, 'A')}});
    auto frame = GeneDataFrame::from_stream(stream_of({a}));
    // Compares addresses, not texts: the joined cell and the gene taken back out must point to the
    // very buffer of the original gene. A join that copied sequences would still give equal texts
    // but fail here.
    EXPECT_EQ(frame.cell(0, "A").get(), a.series->sequence_ptr(0).get());
    EXPECT_EQ(frame.gene("A").series->sequence_ptr(0).get(), a.series->sequence_ptr(0).get());
}

TEST(GeneDataFrame, PreparedTableSharesMetadata) {
    GeneSeries meta;
    meta.missing = "?";
    meta.gap = "*";
    // Builds the table directly from an index and columns, with one metadata template for all
    // genes. No join takes place, so the rows keep the given order t2, t1 and an absent cell stays
    // absent.
    GeneDataFrame frame(SampleIndex::seqids({"t2", "t1"}),
                        {{"COI", {"AC", "GT"}}, {"16S", {"A", std::nullopt}}}, meta);
    EXPECT_EQ(frame.genes(), (Strings{"COI", "16S"}));
    EXPECT_EQ(row_ids(frame), (Strings{"t2", "t1"}));
    EXPECT_EQ(frame.gene("16S").gap, "*");
    EXPECT_EQ(cells(frame, "16S"), (Strings{"A", "<absent>"}));
    // The constructor checks its input: a repeated sample is refused, and so is a column whose
    // cell count differs from the row count, here 0 cells for 1 row.
    EXPECT_THROW(GeneDataFrame(SampleIndex::seqids({"t", "t"}), {}, meta), ValueError);
    EXPECT_THROW(GeneDataFrame(SampleIndex::seqids({"t"}), {{"COI", {}}}, meta), ValueError);
}

}  // namespace
}  // namespace loomset
