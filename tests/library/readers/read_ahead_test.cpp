/*
 * Checks that read_ahead and read_ahead_each parse items on worker threads while handing them out
 * in index order, with each error at its own place. The parse functions count their calls in
 * atomics, which shows how far the workers have run ahead of the draws. Other tests drop
 * generators early, keep many open at once, or ask for no items.
 */
#include "library/readers/read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace loomset {
namespace {

// The name and the sequence length both follow from the index: gene(3) is "gene3" with "AAA" for
// sample "a", and gene(0) has an empty sequence.
GeneSeries gene(std::size_t i) {
    return GeneSeries(Series::seqids("gene" + std::to_string(i), {"a"}, {std::string(i, 'A')}));
}

// Draws everything, turning errors into "error:<message>" entries.
std::vector<std::string> draw_all(GeneStream::Generator& next, std::size_t count) {
    std::vector<std::string> seen;
    // Draws once more than count, so that a surplus item would show up in the result; the bound
    // also ends the loop if the generator never reports its end.
    for (std::size_t i = 0; i <= count; ++i) {
        try {
            auto g = next();
            if (!g) break;
            seen.push_back(g->name());
        } catch (const std::exception& e) {
            // The catch sits inside the loop because an error takes the place of one item only,
            // and the items after it must still come.
            seen.push_back(std::string("error:") + e.what());
        }
    }
    return seen;
}

TEST(ReadAhead, GivesTheItemsInOrderAndEachErrorAtItsPlace) {
    for (std::size_t workers : {1u, 2u, 3u}) {
        for (std::size_t depth : {1u, 2u, 5u}) {
            std::atomic<int> parsed = 0;
            auto next = read_ahead(
                8,
                [&](std::size_t i) {
                    ++parsed;
                    // Earlier items take longer, so that several workers finish out of order.
                    std::this_thread::sleep_for(std::chrono::milliseconds(i % 2 == 0 ? 3 : 0));
                    // Item 7 is the last one, so its error must still be delivered before the end
                    // is reported.
                    if (i == 3 || i == 7) throw std::runtime_error("bad file " + std::to_string(i));
                    return gene(i);
                },
                depth, workers);
            EXPECT_EQ(draw_all(next, 8),
                      (std::vector<std::string>{"gene0", "gene1", "gene2", "error:bad file 3", "gene4",
                                                "gene5", "gene6", "error:bad file 7"}))
                << "depth " << depth << ", workers " << workers;
            // Eight calls for eight items: a failed item is not parsed again.
            EXPECT_EQ(parsed, 8);
            EXPECT_FALSE(next());  // spent
        }
    }
}

TEST(ReadAhead, ItemsOfNoneOrSeveralGenesComeOutFlatInOrder) {
    // Item i holds i % 3 genes (none, one, two); item 4 fails.
    for (std::size_t workers : {1u, 2u}) {
        auto next = read_ahead_each(
            6,
            [](std::size_t i) {
                if (i == 4) throw std::runtime_error("bad file 4");
                std::vector<GeneSeries> genes;
                // Item 1 gives gene10, item 2 gives gene20 and gene21, and item 5 gives gene50 and
                // gene51. Items 0 and 3 give nothing and must not be taken for the end of the
                // stream.
                for (std::size_t k = 0; k < i % 3; ++k)
                    genes.push_back(gene(10 * i + k));
                return genes;
            },
            2, workers);
        EXPECT_EQ(draw_all(next, 8), (std::vector<std::string>{"gene10", "gene20", "gene21",
                                                               "error:bad file 4", "gene50", "gene51"}))
            << "workers " << workers;
    }
}

TEST(ReadAhead, ReadsNothingBeforeTheFirstDrawAndStaysWithinItsDepth) {
    for (std::size_t workers : {1u, 2u}) {
        // Declared outside the block, so that it outlives the generator whose workers count in it
        // and can be checked after the drop.
        std::atomic<std::size_t> parsed = 0;
        {
            auto next = read_ahead(
                100,
                [&](std::size_t i) {
                    ++parsed;
                    return gene(i);
                },
                2, workers);
            // Gives workers time to start, so that any parsing before the first draw would show in
            // the count.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(parsed, 0u);
            ASSERT_TRUE(next());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // one handed out, and at most two parsed or being parsed beyond it
            EXPECT_LE(parsed, 3u) << "workers " << workers;
        }  // dropping the generator stops the reading
        // Checked again because dropping the generator must not let the workers run on through the
        // rest of the 100 items.
        EXPECT_LE(parsed, 3u) << "workers " << workers;
    }
}

// Readers whose workers wait for their consumers (depth reached) must not keep other
// readers' workers from running, however many are open at once.
TEST(ReadAhead, ManyOpenReadersEachGetTheirWorkers) {
    constexpr std::size_t kReaders = 12;
    std::vector<GeneStream::Generator> readers;
    // With a depth of 1 and two workers each, the twelve readers ask for 24 workers in all, and
    // nearly all of the readers are waiting at any moment.
    for (std::size_t r = 0; r < kReaders; ++r)
        readers.push_back(read_ahead(
            4, [](std::size_t i) { return gene(i); }, 1, 2));
    for (auto& next : readers)
        ASSERT_EQ(next()->name(), "gene0");
    // Draws one gene from each reader in turn, so every reader has to make progress while the
    // others stay open and undrained.
    for (std::size_t i = 1; i < 4; ++i)
        for (auto& next : readers)
            ASSERT_EQ(next()->name(), "gene" + std::to_string(i));
    for (auto& next : readers)
        EXPECT_FALSE(next());
}

// A generator dropped half drawn, again and again: its workers finish and serve later reads.
TEST(ReadAhead, ReadsDroppedHalfWayLeaveNothingRunning) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> busy = 0;
        {
            auto next = read_ahead(
                6,
                [&](std::size_t i) {
                    ++busy;
                    std::this_thread::yield();
                    --busy;
                    return gene(i);
                },
                2, 2);
            ASSERT_EQ(next()->name(), "gene0");
        }
        // The parse function holds busy by reference, so dropping the generator has to wait for
        // calls still running; one left over would show here as a count above zero.
        ASSERT_EQ(busy, 0) << "round " << round;
    }
}

TEST(ReadAhead, NoItems) {
    bool called = false;
    auto next = read_ahead(0, [&](std::size_t i) {
        called = true;
        return gene(i);
    });
    // With no items the first draw already reports the end, and the parse function is never
    // called.
    EXPECT_FALSE(next());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace loomset
