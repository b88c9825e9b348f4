/*
 * Checks the pool's contract with its callbacks: work may run on several threads and end in any
 * order, yet results are delivered by item index. Further tests cover the limit on items running
 * at once, a work item that throws, and a cancel raised by the check callback. Short sleeps stand
 * for work, so that items really overlap.
 */
#include "library/util/ordered_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace loomset {
namespace {

// Items that end out of order: later ones are quicker.
std::string slowFirst(std::size_t i) {
    // With 12 items the waits fall from 20 ms for item 0 to 9 ms for item 11. The subtraction is
    // unsigned, so i has to stay at or below 20.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(20 - i)));  // the work itself
    return "item " + std::to_string(i);
}

TEST(OrderedPool, DeliversInItemOrderWhateverTheNumberOfJobs) {
    for (int jobs : {1, 2, 8}) {
        std::vector<std::string> got;
        // got has no lock, so this relies on deliveries not overlapping, even with 8 jobs.
        ordered_pool<std::string>(12, jobs, slowFirst, [&](std::size_t i, std::string&& r) {
            got.push_back(std::to_string(i) + ":" + r);
        });
        ASSERT_EQ(got.size(), 12U) << jobs;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], std::to_string(i) + ":item " + std::to_string(i)) << jobs;
    }
}

TEST(OrderedPool, RunsUpToJobsItemsAtOnce) {
    std::atomic<int> now{0}, most{0};
    ordered_pool<int>(
        16, 3,
        [&](std::size_t) {
            const int at = ++now;
            // Raises most to at without a lock. A failed exchange reloads seen, and the loop ends
            // once another thread has recorded the same or a higher count.
            for (int seen = most; at > seen && !most.compare_exchange_weak(seen, at);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the work itself
            --now;
            return 0;
        },
        [](std::size_t, int&&) {});
    // Equality checks both sides: more than 3 would break the limit, fewer would mean the jobs
    // were not all used.
    EXPECT_EQ(most, 3);
}

TEST(OrderedPool, AFailureStopsNewStartsAndDeliversWhatCameBefore) {
    for (int jobs : {1, 4}) {
        std::vector<std::size_t> delivered;
        std::atomic<std::size_t> started{0};
        EXPECT_THROW(ordered_pool<int>(
                         100, jobs,
                         [&](std::size_t i) {
                             ++started;
                             if (i == 5) throw std::runtime_error("item 5 failed");
                             // Work that takes a moment: instant items on the other threads
                             // could all start before the failure is noted.
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                             return static_cast<int>(i);
                         },
                         [&](std::size_t i, int&&) { delivered.push_back(i); }),
                     std::runtime_error)
            << jobs;
        // Items after 5 may have finished on other threads but must not be delivered, while 0 to 4
        // must arrive even if they end after the failure.
        EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << jobs;
        EXPECT_LT(started.load(), 100U) << jobs;
    }
}

TEST(OrderedPool, ACancelStopsTheRunningItemsAndPassesOn) {
    std::atomic<bool> stopped{false};
    std::size_t delivered = 0;
    int checks = 0;
    EXPECT_THROW(ordered_pool<int>(
                     50, 4,
                     [&](std::size_t) {
                         // Runs until stopped, as a child does until killed.
                         while (!stopped)
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the work itself
                         return 0;
                     },
                     [&](std::size_t, int&&) { ++delivered; },
                     [&] {
                         // The fourth check throws while the items are still looping. They return
                         // only once stopped is set, so the stop callback has to run before the
                         // pool waits for its threads, or the test would hang.
                         if (++checks > 3) throw std::runtime_error("cancelled");
                     },
                     [&] { stopped = true; }),
                 std::runtime_error);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(delivered, 0U);
}

}  // namespace
}  // namespace loomset
