// ProgressPacer: a burst of reports reaches the window as a few, beginning and end included;
// reports spaced wider than the interval all pass.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/worker/progress_pacer.h"

namespace loomset::worker {
namespace {

struct Sent {
    int value;
    int maximum;
    std::string text;
};

// A sender that records what reaches the window.
ProgressPacer::Send into(std::vector<Sent>& sent) {
    return [&sent](int value, int maximum, const std::string& text) {
        sent.push_back({value, maximum, text});
    };
}

TEST(ProgressPacerTest, ABurstSendsTheFirstAndTheLastAndFewBetween) {
    std::vector<Sent> sent;
    ProgressPacer pacer(into(sent), std::chrono::hours(1));
    pacer(0, 0, "Preparing");
    for (int i = 1; i <= 1000; ++i)
        pacer(i, 1000, "marker " + std::to_string(i));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.front().text, "Preparing");
    EXPECT_EQ(sent.back().value, 1000);
    EXPECT_EQ(sent.back().text, "marker 1000");
    pacer.flush();  // nothing held back after the last report
    EXPECT_EQ(sent.size(), 2u);
}

TEST(ProgressPacerTest, FlushSendsTheLatestReportHeldBack) {
    std::vector<Sent> sent;
    ProgressPacer pacer(into(sent), std::chrono::hours(1));
    // A run whose count falls short of its maximum (markers left out) still ends on its last.
    for (int i = 1; i <= 7; ++i)
        pacer(i, 10, "marker " + std::to_string(i));
    ASSERT_EQ(sent.size(), 1u);
    pacer.flush();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().value, 7);
    EXPECT_EQ(sent.back().text, "marker 7");
    pacer.flush();
    EXPECT_EQ(sent.size(), 2u);
}

TEST(ProgressPacerTest, ReportsFartherApartThanTheIntervalAllPass) {
    std::vector<Sent> sent;
    ProgressPacer pacer(into(sent), std::chrono::milliseconds(5));
    for (int i = 1; i <= 3; ++i) {
        pacer(i, 10, "marker");
        // The pacer reads the clock: time itself must pass, there is no event to wait for.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(sent.size(), 3u);
}

}  // namespace
}  // namespace loomset::worker
