// TextEditLogger: appends from worker threads arrive whole and in order on the window's
// thread; reset is queued in order with them; the output sink writes into it.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QThread>
#include <chrono>
#include <thread>

#include "../worker/qt_support.h"
#include "common/widgets/text_edit_logger.h"
#include "library/util/output.h"

namespace loomset::widgets {
namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_F(LoggerTest, AppendsFromWorkerThreadsArriveWholeAndInOrder) {
    TextEditLogger log;
    constexpr int kThreads = 4, kLines = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i)
                log.append(QStringLiteral("t%1 line %2\n").arg(t).arg(i));
        });
    }
    for (auto& th : threads)
        th.join();
    // Nothing is inserted off the window's thread: the text arrives as the loop turns.
    EXPECT_TRUE(log.toPlainText().isEmpty());
    ASSERT_TRUE(loomset::testing::wait_until([&] { return log.blockCount() > kThreads * kLines; }));
    QStringList lines = log.toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kThreads * kLines);
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        auto parts = line.split(' ');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        int t = parts[0].mid(1).toInt();
        EXPECT_EQ(parts[2].toInt(), next[t]++) << "lines of one thread out of order";
    }
}

TEST_F(LoggerTest, AppendAddsNoLineBreakAndResetIsOrderedWithAppends) {
    TextEditLogger log;
    log.append("progress ");
    log.append("50%");
    log.reset();
    log.append("after reset");
    ASSERT_TRUE(loomset::testing::wait_until([&] { return log.toPlainText() == "after reset"; }, 5000))
        << log.toPlainText().toStdString();
    log.append(" and more");
    ASSERT_TRUE(
        loomset::testing::wait_until([&] { return log.toPlainText() == "after reset and more"; }, 5000));
}

TEST_F(LoggerTest, ABurstFromAWorkerIsTakenInAFewInsertions) {
    TextEditLogger log;
    int changes = 0;
    QObject::connect(&log, &QPlainTextEdit::textChanged, [&] { ++changes; });
    constexpr int kLines = 2000;
    std::thread worker([&log] {
        for (int i = 0; i < kLines; ++i) {
            log.append(QStringLiteral("line %1\n").arg(i));
            // Spreads the burst over about 100 ms, as a run prints: pacing, not a wait.
            if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The window keeps turning its loop while the lines come in, as during a run.
    const bool complete = loomset::testing::wait_until([&] { return log.blockCount() > kLines; });
    worker.join();
    ASSERT_TRUE(complete);
    EXPECT_EQ(log.toPlainText().count('\n'), kLines);
    // The lines came over about 100 ms: a few insertions, not one per line.
    EXPECT_LT(changes, 20);
}

TEST_F(LoggerTest, FlushAndWindowThreadAppendsTakeWaitingTextFirst) {
    TextEditLogger log;
    std::thread worker([&log] {
        log.append("from the run\n");
        log.reset();
        log.append("after the reset\n");
    });
    worker.join();
    // No turn of the loop: flush takes in what waits, in order.
    log.flush();
    EXPECT_EQ(log.toPlainText(), "after the reset\n");
    std::thread more([&log] { log.append("late line\n"); });
    more.join();
    // The window's own text goes in at once, after what was still waiting.
    log.append("trace");
    EXPECT_EQ(log.toPlainText(), "after the reset\nlate line\ntrace");
}

TEST_F(LoggerTest, RedirectedPrintsFromAWorkerLandInTheLog) {
    TextEditLogger log;
    auto sink = std::make_shared<TextEditLoggerIO>(&log);
    std::thread worker([&] {
        auto scope = redirect(sink);
        print("1/2 COI");
        sink->writelines({"a", "b"});
    });
    worker.join();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return log.toPlainText() == "1/2 COI\na\nb\n"; }, 5000))
        << log.toPlainText().toStdString();
}

TEST_F(LoggerTest, NewTextScrollsToTheBottom) {
    TextEditLogger log;
    log.resize(200, 80);
    log.show();
    for (int i = 0; i < 200; ++i)
        log.append(QStringLiteral("line %1\n").arg(i));
    ASSERT_TRUE(loomset::testing::wait_until([&] { return log.blockCount() > 200; }, 5000));
    auto* bar = log.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
}  // namespace loomset::widgets
