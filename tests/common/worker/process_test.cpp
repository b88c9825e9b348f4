// Process: a job in a fresh child, its output relayed before the result, its result or error
// reported, and quit() stopping the child and all it started. The child is the probe program
// (test jobs that misbehave on purpose) or the real loomset-worker with MAFFT.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "../../engines/alnbridge/random_alignment.h"
#include "common/worker/process.h"
#include "common/worker/worker_thread.h"
#include "library/util/resources.h"
#include "qt_support.h"
#include "support/test_support.h"

namespace loomset::worker {
namespace {

namespace fs = std::filesystem;
using loomset::testing::SharedSink;

// Looks beside the running test program, so the probe has to be built into the same folder. Tests
// that skip setProgram(probe()) and set no other path start the real worker instead.
QString probe() {
    return QString::fromStdString((executable_dir() / "loomset-worker-probe").string());
}

// What one Process reported. The slots that fill it run on the test's thread, so it needs no lock
// as long as it is read there too.
struct Outcome {
    // Names in order of arrival, so comparing the whole vector also proves that no further report
    // came in between.
    std::vector<std::string> events;
    QVariant result;
    std::exception_ptr error;
    QString trace;
    // Set by the error report alone: the child's own exit code, or the negated signal number when
    // a signal ended it.
    int exitcode = 0;
    // The sink's text copied at the moment done is delivered. Text read after the end could not
    // show that output came before the result.
    std::string stream_at_done;
    bool finished() const { return std::find(events.begin(), events.end(), "finished") != events.end(); }
};

// Connects every report of `p` to `o` (on the test's thread), starts it and waits for its end.
void watch(Process& p, Outcome& o, QObject& context, const std::shared_ptr<SharedSink>& sink) {
    // These lines just connect; the caller starts `p` afterwards, so that no early report is
    // missed, and then turns its loop. `context` makes Qt deliver each call on the thread where it
    // lives. `o` is held by reference and must outlive the connections, while `sink` is shared.
    QObject::connect(&p, &Process::done, &context, [&o, sink](QVariant r) {
        o.events.push_back("done");
        o.result = r;
        o.stream_at_done = sink->text();
    });
    QObject::connect(&p, &Process::fail, &context, [&o](std::exception_ptr e, QString t) {
        o.events.push_back("fail");
        o.error = e;
        o.trace = t;
    });
    QObject::connect(&p, &Process::error, &context, [&o](int code) {
        o.events.push_back("error");
        o.exitcode = code;
    });
    QObject::connect(&p, &QThread::finished, &context, [&o] { o.events.push_back("finished"); });
}

// Runs one probe job to its end and returns what was reported. `p` is declared last and so
// destroyed first, while `context` and `o` still exist.
Outcome run_probe(const QString& job, const QStringList& args, std::shared_ptr<SharedSink> sink = nullptr) {
    if (!sink) sink = std::make_shared<SharedSink>();
    Outcome o;
    QObject context;
    Process p(job, args);
    p.setProgram(probe());
    p.setStream(sink);
    watch(p, o, context, sink);
    p.start();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a timeout the caller gets the outcome as far as it came.
    EXPECT_TRUE(loomset::testing::wait_until([&] { return o.finished(); }));
    return o;
}

bool process_gone(qint64 pid) {
    // Signal 0 sends nothing and just asks whether the id can be signalled. A zombie still
    // answers, hence the look at its state below.
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
    std::string stat = loomset::testing::read_file("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the name in brackets: in "4242 (sleep) Z 1" the ") " is at index
    // 11, so index 13 holds 'Z'.
    return stat[stat.find(") ") + 2] == 'Z';  // only a zombie left for init to collect
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override { loomset::testing::ensure_application(); }
};

TEST_F(ProcessTest, RelaysOutputAndReportsTheResult) {
    auto sink = std::make_shared<SharedSink>();
    Outcome o = run_probe("echo", {"a", "b c"}, sink);
    EXPECT_EQ(o.events, (std::vector<std::string>{"done", "finished"}));
    // The probe returns the JSON text ["a","b c"], which arrives as a list; the argument with a
    // space stays one item.
    EXPECT_EQ(o.result.toStringList(), (QStringList{"a", "b c"}));
    std::string text = sink->text();
    for (const char* line : {"out:a\n", "err:a\n", "out:b c\n", "err:b c\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Order is checked within standard output alone; nothing is claimed about how it interleaves
    // with standard error.
    EXPECT_LT(text.find("out:a\n"), text.find("out:b c\n"));
}

TEST_F(ProcessTest, OutputPrintedJustBeforeReturningArrivesBeforeDone) {
    Outcome o = run_probe("late", {"5000"});
    ASSERT_EQ(o.events.front(), "done");
    // The job numbers its lines from 0, so 4999 is the last of 5000 and the one most likely to be
    // overtaken by the result.
    EXPECT_NE(o.stream_at_done.find("late 4999\n"), std::string::npos);
    EXPECT_EQ(o.result.toInt(), 5000);
}

TEST_F(ProcessTest, MegabytesOfOutputAllArrive) {
    auto sink = std::make_shared<SharedSink>();
    Outcome o = run_probe("flood", {"8000000"}, sink);
    EXPECT_EQ(o.events.front(), "done");
    std::string text = sink->text();
    // Lines are 100 bytes long: 80,000 of them go to standard output, and those with n % 1000 ==
    // 0, 8,000 lines or 800,000 bytes, go to standard error as well. The exact sum catches both
    // lost and doubled output.
    EXPECT_EQ(text.size(), 8000000u + 800000u);  // standard output and every tenth line on error
}

TEST_F(ProcessTest, AJobErrorBecomesFailWithKindMessageAndTrace) {
    Outcome o = run_probe("fail", {});
    EXPECT_EQ(o.events, (std::vector<std::string>{"fail", "finished"}));
    // The exception was thrown in another process, so its kind and message have to survive the way
    // back and be rebuilt here.
    EXPECT_EQ(errorKind(o.error), "ValueError");
    EXPECT_EQ(errorMessage(o.error), "probe failure");
    EXPECT_TRUE(o.trace.contains("ValueError: probe failure"));
}

TEST_F(ProcessTest, ChildrenThatDieWithoutAResultAreTold) {
    struct Case {
        QString job;
        QStringList args;
        int exitcode;
    } cases[] = {{"crash", {}, -SIGSEGV}, {"exit", {"3"}, 3}};
    for (const auto& c : cases) {
        auto sink = std::make_shared<SharedSink>();
        Outcome o = run_probe(c.job, c.args, sink);
        EXPECT_EQ(o.events, (std::vector<std::string>{"error", "finished"})) << c.job.toStdString();
        EXPECT_EQ(o.exitcode, c.exitcode);
    }
    // Exit code 0 without a word must not leave the caller waiting.
    Outcome silent = run_probe("exit", {"0"});
    // A zero code would look like success in an error report, so this case comes as fail.
    EXPECT_EQ(silent.events, (std::vector<std::string>{"fail", "finished"}));
    EXPECT_EQ(errorKind(silent.error), "InternalError");
}

TEST_F(ProcessTest, AProgramThatCannotStartIsAFailure) {
    Outcome o;
    QObject context;
    Process p("echo", {});
    p.setProgram("/no/such/loomset-worker");
    auto sink = std::make_shared<SharedSink>();
    watch(p, o, context, sink);
    p.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return o.finished(); }));
    EXPECT_EQ(o.events, (std::vector<std::string>{"fail", "finished"}));
    EXPECT_EQ(errorKind(o.error), "OSError");
    EXPECT_NE(errorMessage(o.error).find("Cannot start /no/such/loomset-worker"), std::string::npos);
}

// The pipes are made by the constructor, on the caller's thread; the reason reported from the
// watching thread must be the one seen there (errno is per thread).
TEST_F(ProcessTest, PipesThatCannotBeMadeAreReportedWithTheirReason) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // open returns the lowest free number, so every number below it is in use. If 0 to 8 are
    // taken, it gives 9, and a limit of 9 then allows 0 to 8 and nothing new.
    int lowest = ::open("/dev/null", O_RDONLY);  // the lowest free descriptor
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    // Copying the saved limits keeps the hard limit unchanged, so the soft one can be raised again
    // afterwards.
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowest);  // no descriptor is left below the limit
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    auto p = std::make_unique<Process>("echo", QStringList{"a"});
    // Restored right after the constructor: the tight limit is meant for the pipes alone, and the
    // rest of the test needs descriptors again.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    Outcome o;
    QObject context;
    auto sink = std::make_shared<SharedSink>();
    p->setProgram(probe());
    p->setStream(sink);
    watch(*p, o, context, sink);
    p->start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return o.finished(); }));
    EXPECT_EQ(o.events, (std::vector<std::string>{"fail", "finished"}));
    EXPECT_EQ(errorKind(o.error), "OSError");
    EXPECT_EQ(errorMessage(o.error), std::string("Cannot create pipes: ") + std::strerror(EMFILE));
    EXPECT_EQ(p->processId(), 0);  // nothing was started
}

TEST_F(ProcessTest, TheChildHasNoInput) {
    Outcome o = run_probe("stdin", {});
    EXPECT_EQ(o.events.front(), "done");
    // The job counts bytes until end of file, so 0 means it met the end at once instead of waiting
    // for input.
    EXPECT_EQ(o.result.toInt(), 0);
}

TEST_F(ProcessTest, OutputIsRelayedInWholeCharacters) {
    // Keeps each write as a separate piece, since joined text would hide where the relay cut it.
    struct Pieces : OutputSink {
        std::mutex m;
        std::vector<std::string> parts;
        void write(std::string_view t) override {
            std::lock_guard lock(m);
            parts.emplace_back(t);
        }
    };
    auto pieces = std::make_shared<Pieces>();
    Outcome o;
    QObject context;
    Process p("utf8", {});
    p.setProgram(probe());
    p.setStream(pieces);
    // watch needs a SharedSink for its done slot; this one stays empty, as the output goes to
    // `pieces`.
    watch(p, o, context, std::make_shared<SharedSink>());
    p.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return o.finished(); }));
    std::string all;
    for (const auto& part : pieces->parts) {
        // Decoding replaces a broken sequence, so a cut piece does not survive the round trip. 'Ü'
        // is the bytes C3 9C; a piece holding just C3 would come back as EF BF BD.
        EXPECT_EQ(QString::fromUtf8(part.data(), static_cast<int>(part.size())).toUtf8().toStdString(), part);
        all += part;
    }
    EXPECT_EQ(all, "Ünïcödé ✓ 𝔸\n");
}

struct QuitCase {
    const char* job;
    QStringList args;
};

// quit() stops the child, what it started and its temporary folders; nothing is reported.
TEST_F(ProcessTest, QuitStopsTheChildItsGroupAndItsFolders) {
    // Each job needs a different part of the stop: "sleep" can end when asked, "deaf" ignores
    // SIGTERM, "orphan" has started a process of its own, and "tmpdir" has made a folder. Any
    // argument but "die" keeps "orphan" alive.
    const QuitCase cases[] = {
        {"sleep", {"30000"}}, {"deaf", {"30000"}}, {"orphan", {"live"}}, {"tmpdir", {"30000"}}};
    for (const auto& c : cases) {
        auto sink = std::make_shared<SharedSink>();
        Outcome o;
        QObject context;
        auto p = std::make_unique<Process>(c.job, c.args);
        p->setProgram(probe());
        p->setStream(sink);
        watch(*p, o, context, sink);
        p->start();
        // The probes print after their setup, so the first output means that SIGTERM is already
        // ignored, the grandchild runs or the folder exists. Quitting earlier could pass without
        // testing any of that.
        ASSERT_TRUE(loomset::testing::wait_until([&] { return !sink->text().empty(); })) << c.job;
        qint64 pid = p->processId();
        p->quit();
        ASSERT_TRUE(loomset::testing::wait_until([&] { return o.finished(); })) << c.job;
        EXPECT_EQ(o.events, (std::vector<std::string>{"finished"})) << c.job;
        EXPECT_TRUE(process_gone(pid)) << c.job;
        std::string text = sink->text();
        if (auto at = text.find("grandchild "); at != std::string::npos) {
            // 11 is the length of "grandchild "; stoll stops at the line break after the number.
            qint64 grandchild = std::stoll(text.substr(at + 11));
            // The grandchild is not this program's child and may take a moment to disappear, so it
            // is polled for up to two seconds.
            EXPECT_TRUE(loomset::testing::wait_until([&] { return process_gone(grandchild); }, 2000));
        }
        if (auto at = text.find("folder "); at != std::string::npos) {
            // Takes the text between "folder " (7 characters) and the line break: for "folder
            // /tmp/x\n" the break is at 13, and 13 - 0 - 7 leaves the 6 characters of the path.
            std::string folder = text.substr(at + 7, text.find('\n', at) - at - 7);
            EXPECT_FALSE(fs::exists(folder)) << folder;
        }
    }
}

TEST_F(ProcessTest, AGrandchildDiesWithAKilledChild) {
    auto sink = std::make_shared<SharedSink>();
    Outcome o = run_probe("orphan", {"die"}, sink);
    EXPECT_EQ(o.events, (std::vector<std::string>{"error", "finished"}));
    // SIGKILL cannot be caught, so the child had no chance to stop the grandchild itself; that has
    // to happen from this side.
    EXPECT_EQ(o.exitcode, -SIGKILL);
    std::string text = sink->text();
    auto at = text.find("grandchild ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(
        loomset::testing::wait_until([&] { return process_gone(std::stoll(text.substr(at + 11))); }, 2000));
}

// The pattern of a step's work: a local loop waits for the Process; the user's cancel ends
// it through terminate(), check() raises, and the Process going away kills the child.
TEST_F(ProcessTest, CancellingTheWorkerKillsTheAlignmentAtOnce) {
    loomset::testing::TempDir dir;
    // A temporary folder of its own: test programs run beside this one start workers too.
    loomset::testing::TempDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path().string()));
    // Puts TMPDIR back even when an ASSERT leaves the test early. It is declared after `tmp`, so
    // the variable is restored before that folder is removed. An empty old value counts as unset.
    struct Restore {
        QByteArray old;
        ~Restore() {
            if (old.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", old);
        }
    } restore{oldTmp};
    auto input =
        dir.write("big.fa", loomset::testing::to_fasta(loomset::testing::related_sequences(150, 700, 4)));
    auto sink = std::make_shared<SharedSink>();
    // Written on the worker's thread and read on the test's, hence atomic.
    std::atomic<qint64> child{0};
    WorkerThread worker([&] {
        Process p("work_mafft", {QString::fromStdString(input.string()),
                                 QString::fromStdString((dir / "out.fa").string()), "ginsi"});
        p.setStream(sink);
        QEventLoop loop;
        // Connected before start, so that a quick end cannot slip by and leave the loop running
        // for good.
        QObject::connect(&p, &QThread::finished, &loop, &QEventLoop::quit);
        p.start();
        loop.exec();
        // Must come before check(), which raises on a cancel and would skip it.
        child = p.processId();
        WorkerThread::check();
    });
    std::vector<std::string> events;
    QObject context;
    QObject::connect(&worker, &WorkerThread::cancel, &context,
                     [&](std::exception_ptr) { events.push_back("cancel"); });
    QObject::connect(&worker, &WorkerThread::done, &context, [&](QVariant) { events.push_back("done"); });
    QObject::connect(&worker, &QThread::finished, &context, [&] { events.push_back("finished"); });
    worker.start();
    // Cancel once MAFFT's programs are at work.
    ASSERT_TRUE(
        loomset::testing::wait_until([&] { return sink->text().find("All-to-all") != std::string::npos; }));
    worker.terminate();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "finished"}));
    // An id of 0 would make the kill calls below address the test's own process group.
    ASSERT_NE(child.load(), 0);
    EXPECT_TRUE(process_gone(child));
    // A negative id addresses the whole group, so failure here means that no member is left to
    // signal.
    EXPECT_NE(::kill(-static_cast<pid_t>(child.load()), 0), 0);  // nothing left in its group
    EXPECT_FALSE(fs::exists(dir / "out.fa"));
    // No working folder left behind anywhere under the system's temporary folder.
    for (const auto& e : fs::directory_iterator(QDir::tempPath().toStdString()))
        EXPECT_EQ(e.path().filename().string().find("loomset-worker-"), std::string::npos) << e.path();
}

TEST_F(ProcessTest, TheRealWorkerAlignsAndReportsTheStrategy) {
    loomset::testing::TempDir dir;
    auto records = loomset::testing::related_sequences(6, 90, 8);
    auto input = dir.write("m.fa", loomset::testing::to_fasta(records));
    auto sink = std::make_shared<SharedSink>();
    Outcome o;
    QObject context;
    // No setProgram here, so the default program runs; the arguments are input, output and
    // strategy.
    Process p("work_mafft", {QString::fromStdString(input.string()),
                             QString::fromStdString((dir / "m.aln").string()), "auto"});
    p.setStream(sink);
    watch(p, o, context, sink);
    p.start();
    ASSERT_TRUE(loomset::testing::wait_until([&] { return o.finished(); }));
    ASSERT_EQ(o.events.front(), "done");
    // "auto" leaves the choice to the aligner, and the result names the strategy picked for these
    // six short sequences.
    EXPECT_EQ(o.result.toMap().value("strategy").toString(), "G-INS-i");
    EXPECT_NE(o.stream_at_done.find("Strategy: G-INS-i\n"), std::string::npos);
    EXPECT_NE(o.stream_at_done.find("dvtditr"), std::string::npos);  // MAFFT's messages are in the log
    // The aligned file must hold as many records as went in.
    EXPECT_EQ(loomset::testing::parse_fasta(loomset::testing::read_file(dir / "m.aln")).size(),
              records.size());
}

}  // namespace
}  // namespace loomset::worker
