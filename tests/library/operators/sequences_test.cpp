/*
 * Small genes with known texts are run through the operators that rewrite sequences, and the
 * results are compared by content and by shared storage. A table-driven test covers the common
 * contract: a rewritten gene is returned, the input stays as it was, and rows that did not change
 * keep their bytes. The tests after it cover what a table of texts cannot show: the missing and
 * gap characters stored on the gene, parameters refused at call time, and metadata that must
 * survive.
 */
#include <gtest/gtest.h>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::shares_text;
using testing::texts;
using testing::Thrown;
using testing::thrown_by;

// The text that texts() gives for a row without a sequence, which keeps it distinct from an empty
// sequence in the expected lists.
const std::string kAbsent = "<absent>";

// One input gene and its expected rows. Both lists must have the same length, since the test walks
// them by the same row number.
struct RewriteCase {
    std::string label;
    // Creates the operator inside the test, so each case runs on a fresh one.
    std::function<std::shared_ptr<Operator>()> op;
    std::vector<std::optional<std::string>> in;
    std::vector<std::string> out;
};

class SequenceRewrite : public ::testing::TestWithParam<RewriteCase> {};

// Each rewriting operator: the changed texts, absent entries left absent, untouched texts
// sharing their bytes with the original, and the original unchanged.
TEST_P(SequenceRewrite, ChangesACopyAndSharesUntouchedTexts) {
    const auto& c = GetParam();
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
    for (std::size_t i = 0; i < c.in.size(); ++i)
        entries.emplace_back("s" + std::to_string(i), c.in[i]);
    const auto gene = make_gene("COI", entries);
    // A snapshot taken before the call, to show that the operator did not write into its input.
    const auto before = texts(gene.column());
    auto out = c.op()->call(gene);
    ASSERT_TRUE(out);
    EXPECT_EQ(texts(out->column()), c.out);
    EXPECT_EQ(texts(gene.column()), before);
    // Rewriting texts must not rebuild the sample index; both genes point to the same one.
    EXPECT_EQ(out->column().index_ptr(), gene.column().index_ptr());
    for (std::size_t row = 0; row < c.in.size(); ++row) {
        // Absent rows are skipped, and changed rows need new storage. Sharing is demanded just
        // where input and expected text are equal, as with "ACGT" in the first case.
        if (c.in[row] && *c.in[row] == c.out[row]) {
            EXPECT_TRUE(shares_text(gene, *out, row)) << c.label << " row " << row;
        }
    }
}

// Some rows mark limits. Deleting spaces from " " leaves an empty text, not an absent one. The
// spreadsheet operator replaces a leading gap alone, so "--AC" becomes "N-AC" and "A-C" stays.
// Reverse complement keeps the case of each base and leaves N and gaps as they are, in reversed
// position.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceRewrite,
    ::testing::Values(
        RewriteCase{"DeleteSpaces",
                    [] {
                        return std::make_shared<OpTranslateSequences>(CharTranslation{{' ', std::nullopt}});
                    },
                    {"AC GT ", "ACGT", std::nullopt, " "},
                    {"ACGT", "ACGT", kAbsent, ""}},
        RewriteCase{"ReplaceByLongerText",
                    [] {
                        // One character may grow, shrink to nothing or stay: "AUG*" becomes
                        // "ATGNNN", and "A.C" becomes "AC".
                        return std::make_shared<OpTranslateSequences>(
                            CharTranslation{{'U', "T"}, {'*', "NNN"}, {'.', std::nullopt}});
                    },
                    {"AUG*", "A.C", "ACGT"},
                    {"ATGNNN", "AC", "ACGT"}},
        RewriteCase{"MissingDefault",
                    [] { return std::make_shared<OpTranslateMissing>(); },
                    {"ACNnT?", "ACGT", std::nullopt, "N-n"},
                    {"AC??T?", "ACGT", kAbsent, "?-?"}},
        RewriteCase{"GapToDot",
                    [] { return std::make_shared<OpTranslateGap>("."); },
                    {"A-C", "AC", "--"},
                    {"A.C", "AC", ".."}},
        RewriteCase{"Upper",
                    [] { return std::make_shared<OpSequenceCase>(TextCase::Upper); },
                    {"acgtn", "ACGT", std::nullopt, "a-?"},
                    {"ACGTN", "ACGT", kAbsent, "A-?"}},
        RewriteCase{"Lower",
                    [] { return std::make_shared<OpSequenceCase>(TextCase::Lower); },
                    {"ACgt", "acgt"},
                    {"acgt", "acgt"}},
        RewriteCase{"Spreadsheet",
                    [] { return std::make_shared<OpSpreadsheetCompatibility>(); },
                    {"--AC", "A-C", "-", "", std::nullopt},
                    {"N-AC", "A-C", "N", "", kAbsent}},
        RewriteCase{"ReverseComplement",
                    [] { return std::make_shared<OpReverseComplement>(); },
                    {"ACGTNacgt-", std::nullopt, ""},
                    {"-acgtNACGT", kAbsent, ""}}),
    [](const auto& info) { return info.param.label; });

TEST(TranslateMissing, SetsTheSingleMissingCharacter) {
    auto gene = make_gene("COI", {{"s1", "ACGT"}});
    auto out = OpTranslateMissing()(gene);
    ASSERT_TRUE(out);
    // The gene must describe its new texts, so the set of missing characters shrinks to the one
    // now in use, even though this text held none of them.
    EXPECT_EQ(out->missing, "?");
    EXPECT_EQ(gene.missing, "Nn?");
    EXPECT_TRUE(shares_text(gene, *out, 0));
    // Only the gene's own characters count: "X" is not missing here.
    auto own = make_gene("COI", {{"s1", "AXN?"}});
    // With X as the sole missing character, "AXN?" becomes "ANN?": X is replaced, while the
    // original N and ? count as ordinary characters.
    own.missing = "X";
    out = OpTranslateMissing("N")(own);
    EXPECT_EQ(texts(out->column())[0], "ANN?");
    EXPECT_EQ(out->missing, "N");
}

TEST(TranslateGap, SetsTheSingleGapCharacter) {
    auto gene = make_gene("COI", {{"s1", "A-.C"}});
    // Both characters count as gaps, so the dot is rewritten to "-" and the gap set is reduced to
    // that one character.
    gene.gap = "-.";
    auto out = OpTranslateGap()(gene);
    EXPECT_EQ(texts(out->column())[0], "A--C");
    EXPECT_EQ(out->gap, "-");
}

TEST(TranslateMissingAndGap, EmptyParameterOrEmptySetLeavesTheGene) {
    auto gene = make_gene("COI", {{"s1", "AN-"}});
    auto out = OpTranslateMissing("")(gene);
    // An empty target means no translation: the set keeps its three characters and the sequences
    // are not copied.
    EXPECT_EQ(out->missing, "Nn?");
    EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    out = OpTranslateGap("")(gene);
    EXPECT_EQ(out->gap, "-");
    gene.missing = "";
    out = OpTranslateMissing()(gene);
    // A gene that declares no missing characters stays that way; the target "?" is not written
    // into it, and the N in its text is left alone.
    EXPECT_EQ(out->missing, "");
    EXPECT_EQ(texts(out->column())[0], "AN-");
}

TEST(TranslateMissingAndGap, TargetOfMoreThanOneCharacterIsRefusedWhenCalled) {
    const auto gene = make_gene("COI", {{"s1", "AN-"}});
    // Construction accepts the long value, and the error comes with the first gene. This differs
    // from the padding operators, which refuse it when they are built.
    OpTranslateMissing missing("??");
    // The backslash in the expected text keeps two question marks and a quote from being read as a
    // trigraph; the string still holds two question marks.
    EXPECT_EQ(thrown_by([&] { missing(gene); }),
              (Thrown{"ValueError", "parameter 'missing' must be a single character, not '?\?'"}));
    OpTranslateGap gap(Args{{}, {{"gap", "--"}}});
    EXPECT_EQ(thrown_by([&] { gap(gene); }),
              (Thrown{"ValueError", "parameter 'gap' must be a single character, not '--'"}));
}

TEST(SequenceOperators, NothingToDoReturnsTheGeneItself) {
    const auto gene = make_gene("COI", {{"s1", "ACGT"}, {"s2", std::nullopt}});
    // Each operator is idle for its own reason: an empty translation, the default unchanged case,
    // text that is already uppercase, no leading gap, and a translation for a U that does not
    // occur.
    std::vector<std::shared_ptr<Operator>> ops = {
        std::make_shared<OpTranslateSequences>(), std::make_shared<OpSequenceCase>(),
        std::make_shared<OpSequenceCase>(TextCase::Upper), std::make_shared<OpSpreadsheetCompatibility>(),
        std::make_shared<OpTranslateSequences>(CharTranslation{{'U', "T"}})};
    for (const auto& op : ops) {
        auto out = op->call(gene);
        ASSERT_TRUE(out);
        // The same sequence storage must come back, so an idle operator costs no copy of the
        // alignment.
        EXPECT_EQ(out->column().sequences_ptr(), gene.column().sequences_ptr());
    }
}

TEST(ReverseComplement, KeepsTheFrameAndMetadata) {
    auto gene = testing::with_frame(make_gene("COI", {{"s1", "AACG"}}), -2);
    // An arbitrary tag, to show that tags travel with the rewritten gene.
    gene.tags.set("PaddedLength", 4);
    auto out = OpReverseComplement()(gene);
    EXPECT_EQ(texts(out->column())[0], "CGTT");
    // The operator turns the texts alone: "AACG" becomes "CGTT" while the frame stays -2. Code
    // that needs the frame to match the new direction has to adjust it separately.
    EXPECT_EQ(out->reading_frame, -2);
    EXPECT_EQ(out->tags, gene.tags);
}

}  // namespace
}  // namespace loomset
