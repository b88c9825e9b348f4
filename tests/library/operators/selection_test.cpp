/*
 * Genes are sent through the operators that decide which of them go on and under what name, and
 * the surviving names or texts are compared. Most tests pipe the same three small genes through a
 * stream and collect what comes out; the renaming test calls its operator directly. Sequence
 * pointers are compared where a gene must pass without its texts being copied. OpChainGenes
 * remembers names between calls, so its results depend on the order of genes and on whether an
 * instance is reused.
 */
#include <gtest/gtest.h>

#include "operator_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::names;
using testing::texts;

// Genes A, B, C, each with one sample whose text tells which gene it came from.
std::vector<GeneSeries> abc() {
    return {make_gene("A", {{"s", "AAA"}}), make_gene("B", {{"s", "BBB"}}), make_gene("C", {{"s", "CCC"}})};
}

TEST(PassAndBlock, PassEverythingOrNothing) {
    EXPECT_EQ(names(GeneStream(abc()).pipe(OpPass())), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(names(GeneStream(abc()).pipe(OpBlock())), std::vector<std::string>{});
    const auto gene = make_gene("A", {{"s", "AC"}});
    // Equal pointers, not just equal texts, show that passing a gene on does not copy its
    // sequences.
    EXPECT_EQ(OpPass()(gene)->column().sequences_ptr(), gene.column().sequences_ptr());
}

TEST(FilterGenes, PassesOnlyTheNamedGenes) {
    // Output follows the order of the stream, not of the set, and "Z" matches no gene without
    // causing an error.
    EXPECT_EQ(names(GeneStream(abc()).pipe(OpFilterGenes(GeneNameSet{"C", "A", "Z"}))),
              (std::vector<std::string>{"A", "C"}));
    // The default name set is empty, so an unconfigured filter drops everything.
    EXPECT_EQ(names(GeneStream(abc()).pipe(OpFilterGenes())), std::vector<std::string>{});
}

TEST(StencilGenes, RoutesOnlyTheListedGenes) {
    auto stream = GeneStream(abc()).pipe(
        OpStencilGenes(std::make_shared<OpSequenceCase>(TextCase::Lower), GeneNameList{"B"}));
    std::vector<std::string> seen;
    for (const auto& gene : stream)
        seen.push_back(gene.name() + ":" + texts(gene.column())[0]);
    // B alone is lowercased; A and C bypass the routed operator but keep their places in the
    // stream.
    EXPECT_EQ(seen, (std::vector<std::string>{"A:AAA", "B:bbb", "C:CCC"}));
    // The routed operator may drop genes.
    EXPECT_EQ(
        names(GeneStream(abc()).pipe(OpStencilGenes(std::make_shared<OpBlock>(), GeneNameList{"A", "C"}))),
        std::vector<std::string>{"B"});
    // By default the listed genes go through an OpPass.
    EXPECT_EQ(
        names(GeneStream(abc()).pipe(OpStencilGenes(Args{{}, {{"genes", to_value(GeneNameList{"A"})}}}))),
        (std::vector<std::string>{"A", "B", "C"}));
}

TEST(TranslateGenes, RenamesDropsAndPasses) {
    const auto genes = abc();
    // Covers the possible outcomes: A is renamed, B maps to nothing and is dropped, C has no entry
    // and passes unchanged. The entry for Z is never used.
    OpTranslateGenes op(GeneTranslation{{"A", "COI"}, {"B", std::nullopt}, {"Z", "X"}});
    std::vector<std::string> out;
    for (const auto& gene : genes) {
        auto result = op(gene);
        if (!result) continue;
        out.push_back(result->name());
        EXPECT_EQ(result->column().sequences_ptr(), gene.column().sequences_ptr());
    }
    EXPECT_EQ(out, (std::vector<std::string>{"COI", "C"}));
    // The rename is made on the returned gene, so the caller's own gene keeps its name.
    EXPECT_EQ(genes[0].name(), "A");
}

TEST(ChainGenes, FirstGeneOfEachNameWins) {
    // The texts mark where each gene came from. The A genes are both adjacent and separated by B,
    // so a check against the previous name alone would let the last one through.
    std::vector<GeneSeries> genes = {make_gene("A", {{"s", "trimmed"}}), make_gene("A", {{"s", "aligned"}}),
                                     make_gene("B", {{"s", "raw"}}), make_gene("A", {{"s", "raw"}})};
    std::vector<std::string> seen;
    for (const auto& gene : GeneStream(genes).pipe(OpChainGenes()))
        seen.push_back(gene.name() + ":" + texts(gene.column())[0]);
    EXPECT_EQ(seen, (std::vector<std::string>{"A:trimmed", "B:raw"}));
    // With duplicates allowed, all four genes pass in their original order.
    EXPECT_EQ(names(GeneStream(genes).pipe(OpChainGenes(true))),
              (std::vector<std::string>{"A", "A", "B", "A"}));
}

TEST(ChainGenes, MemoryBelongsToTheInstance) {
    // Shared so that both passes below use one instance and its remembered names.
    auto chain = std::make_shared<OpChainGenes>();
    EXPECT_EQ(names(GeneStream(abc()).pipe(chain)), (std::vector<std::string>{"A", "B", "C"}));
    // Reused on a second pass it drops every gene; a fresh one does not.
    EXPECT_EQ(names(GeneStream(abc()).pipe(chain)), std::vector<std::string>{});
    EXPECT_EQ(names(GeneStream(abc()).pipe(OpChainGenes())), (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace loomset
