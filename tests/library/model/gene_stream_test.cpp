/*
 * Exercises the lazy, single-pass stream of genes and the operators piped onto it. Genes are
 * pulled one at a time from a source callback, pass through an operator that may rename or drop
 * them, and are tagged with their stream's information as the consumer receives them. Counting the
 * length or looking up a name reads ahead into a buffer that later iteration drains. Shared
 * counters in the source and the operator show when work really happens, and the id tests cover
 * numbering within one thread and across several.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "library/model/gene_stream.h"
#include "library/model/operator.h"
#include "model_test_helpers.h"

namespace loomset {
namespace {

using testing::make_gene;
using testing::names;

// A stream over the named genes that counts how many genes its source produced.
GeneStream counted_stream(std::vector<std::string> gene_names, std::shared_ptr<int> produced,
                          std::optional<StreamSource> source = std::nullopt) {
    // The lambda captures its own copy of next and advances that one, hence mutable. The count
    // sits behind a shared pointer so that the test sees it change.
    std::size_t next = 0;
    return GeneStream(
        [gene_names, produced, next]() mutable -> std::optional<GeneSeries> {
            if (next >= gene_names.size()) return std::nullopt;
            ++*produced;
            return make_gene(gene_names[next++], {{"s1", "ACGT"}});
        },
        std::move(source));
}

class OpDropNamed : public Operator {
public:
    LOOMSET_PARAMS(OpDropNamed, Operator, Field("name", {.type = ValueType::text(), .default_value = ""}))
    explicit OpDropNamed(std::string name) { update({Value(std::move(name))}); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override {
        // Dropped genes are counted too, since the increment comes before the name check.
        ++calls;
        if (gene.name() == get("name").as_text()) return std::nullopt;
        // The input is const, so the new name goes on a copy and the source gene keeps its own.
        GeneSeries copy = gene.copy();
        copy.set_name(gene.name() + "!");
        return copy;
    }
    int calls = 0;
};

TEST(GeneStream, PipedOperatorDropsAGeneLazilyAndKeepsOrder) {
    auto produced = std::make_shared<int>(0);
    StreamSource source{FileType::File, FileFormat::Fasta, std::filesystem::path("/data/in.fas")};
    GeneStream stream = counted_stream({"A", "B", "C", "D"}, produced, source);
    auto op = std::make_shared<OpDropNamed>("B");
    GeneStream piped = stream.pipe(op);
    // Piping alone pulls nothing; the first next() starts the work.
    EXPECT_EQ(*produced, 0);
    EXPECT_EQ(op->calls, 0);
    EXPECT_EQ(piped.id(), stream.id());
    EXPECT_EQ(piped.info(), stream.info());

    auto first = piped.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "A!");
    EXPECT_EQ(*produced, 1);  // nothing read ahead
    EXPECT_EQ(first->stream->id, stream.id());
    ASSERT_TRUE(first->stream->source);
    EXPECT_EQ(std::get<std::filesystem::path>(first->stream->source->path), "/data/in.fas");

    // A was already taken and B is dropped, leaving C and D. The helper takes the stream by value
    // yet drains this one, so copies share their reading position.
    EXPECT_EQ(names(piped), (std::vector<std::string>{"C!", "D!"}));
    EXPECT_EQ(op->calls, 4);
    EXPECT_FALSE(piped.next());  // single pass: spent
}

TEST(GeneStream, OperatorIsCallableAndIterAppliesIt) {
    OpDropNamed op("X");
    auto kept = op(make_gene("A", {{"s", "A"}}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), "A!");
    EXPECT_FALSE(op(make_gene("X", {{"s", "A"}})));
    GeneStream source(std::vector<GeneSeries>{make_gene("X", {}), make_gene("Y", {})});
    EXPECT_EQ(names(op.iter(source)), (std::vector<std::string>{"Y!"}));
}

TEST(GeneStream, LengthThenIterationYieldsEveryGeneOnce) {
    auto produced = std::make_shared<int>(0);
    GeneStream stream = counted_stream({"A", "B", "C"}, produced);
    // Counting has to read the source to its end. The genes stay buffered, so the second call
    // produces nothing new.
    EXPECT_EQ(stream.size(), 3u);
    EXPECT_EQ(*produced, 3);
    EXPECT_EQ(stream.size(), 3u);
    EXPECT_EQ(*produced, 3);
    std::vector<std::string> seen;
    for (const auto& gene : stream) {
        seen.push_back(gene.name());
        EXPECT_EQ(gene.stream, stream.info());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    // The size is what remains to be read, not a total.
    EXPECT_EQ(stream.size(), 0u);
}

TEST(GeneStream, GenesCountedByLengthAreNotTagged) {
    GeneStream stream(std::vector<GeneSeries>{make_gene("A", {})});
    (void)stream.size();
    // size() buffers the gene without setting its stream field, and lookup() hands it back in that
    // state.
    auto found = stream.lookup("A");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->stream, nullptr);
}

TEST(GeneStream, LookupFindsOneGeneAndRefusesDuplicates) {
    auto produced = std::make_shared<int>(0);
    GeneStream stream = counted_stream({"A", "B", "A"}, produced);
    auto b = stream.lookup("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "B");
    EXPECT_FALSE(stream.lookup("Z"));
    // A try block is used instead of EXPECT_THROW because the message is checked as well.
    try {
        (void)stream.lookup("A");
        FAIL() << "duplicate lookup succeeded";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Duplicate gene: A");
    }
    // Lookups keep what they read.
    EXPECT_EQ(names(stream), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(*produced, 3);
}

TEST(GeneStream, IdsComeFromOneCounterUnlessGiven) {
    GeneStream a(std::vector<GeneSeries>{});
    GeneStream b(std::vector<GeneSeries>{});
    EXPECT_GE(a.id(), 1u);
    // Greater, not exactly one more: the counter is shared, so the test assumes no particular
    // step.
    EXPECT_GT(b.id(), a.id());
    GeneStream given(std::vector<GeneSeries>{}, std::nullopt, 4242);
    EXPECT_EQ(given.id(), 4242u);
    // An id of 0 counts as "not given" and draws a fresh number from the counter.
    GeneStream zero(std::vector<GeneSeries>{}, std::nullopt, 0);
    EXPECT_GT(zero.id(), b.id());
    EXPECT_FALSE(zero.source());
}

TEST(GeneStream, IdsAreUniqueAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    // The outer vector gets its full size up front and each thread appends only to its own slot,
    // so no lock is needed.
    std::vector<std::vector<std::uint64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < kPerThread; ++i)
                ids[t].push_back(GeneStream(std::vector<GeneSeries>{}).id());
        });
    }
    // The lists may be read only after the threads have been joined.
    for (auto& thread : threads)
        thread.join();
    std::set<std::uint64_t> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    // A set folds repeats together, so 4 * 2000 = 8000 members means that no id was handed out
    // twice.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(all.count(0), 0u);
}

TEST(GeneStream, ErrorsOfTheSourceReachTheConsumer) {
    int calls = 0;
    // The first pull yields a gene and the second throws; the exception must pass through next()
    // unchanged.
    GeneStream stream([&calls]() -> std::optional<GeneSeries> {
        if (++calls == 2) throw ValueError("broken input");
        return make_gene("A", {});
    });
    EXPECT_TRUE(stream.next());
    EXPECT_THROW(stream.next(), ValueError);
}

}  // namespace
}  // namespace loomset
