// PipeIO messages over a pipe, and the scoped redirection of the program's output.

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/worker/pipe_io.h"
#include "common/worker/redirect.h"
#include "qt_support.h"
#include "support/test_support.h"

namespace loomset::worker {
namespace {

// The first test uses both ends of one pipe in a single thread, which works because the few short
// messages fit into the pipe's buffer before anything is read. It checks that each write arrives
// as a message of its own and how sized reads cut across messages. The second test nests
// redirections over a recording sink and checks that each scope gives the output back to the one
// around it, also when an exception ends it.
TEST(PipeIO, ModesAreCheckedAndMessagesKeepTheirBounds) {
    EXPECT_THROW(PipeIO(-1, "rw"), ValueError);
    try {
        PipeIO bad(-1, "x");
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Invalid mode: 'x'");
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    PipeIO reader(fds[0], "r");
    {
        PipeIO writer(fds[1], "w");
        try {
            writer.read();
            FAIL();
        } catch (const UnsupportedOperation& e) {
            EXPECT_STREQ(e.what(), "not readable");
        }
        try {
            reader.write("x");
            FAIL();
        } catch (const UnsupportedOperation& e) {
            EXPECT_STREQ(e.what(), "not writable");
        }
        writer.write("first");
        writer.write("");
        // Each item gets a line break and travels as its own message, here "one\n" and "two\n".
        writer.writelines({"one", "two"});
        writer.write("abcdefgh");
        EXPECT_EQ(writer.fileno(), fds[1]);
    }  // closed: the reader sees the end after the messages
    EXPECT_EQ(reader.read(), "first");
    // The empty message reads like the end of the pipe. Only the messages that still follow show
    // that it was not the end.
    EXPECT_EQ(reader.read(), "");
    EXPECT_EQ(reader.read(), "one\n");
    EXPECT_EQ(reader.read(3), "two");    // receives one message, keeps the rest
    // One character, "\n", was left over, so "abcdefgh" is received to fill the four and "defgh"
    // stays buffered.
    EXPECT_EQ(reader.read(4), "\nabc");  // buffered text first, then the next message
    EXPECT_EQ(reader.read(), "defgh");   // without a size: the buffer
    EXPECT_EQ(reader.read(), "");        // the end
    EXPECT_EQ(reader.read(10), "");
}

class Recorder : public OutputSink {
public:
    // Copies the text, since the view need not outlive the call.
    void write(std::string_view t) override { text.append(t); }
    std::string text;
};

TEST(Redirect, ToASinkAFileOrNowhereAndBackAfterAnError) {
    loomset::testing::TempDir dir;
    auto outer = std::make_shared<Recorder>();
    // Stays in force to the end of the test, so it is what the inner scopes return to.
    Redirect base(outer);
    {
        // Without arguments the scope keeps the current stream.
        ScopedRedirect none;
        EXPECT_EQ(none.stream(), outer);
        print("to outer");
    }
    auto inner = std::make_shared<Recorder>();
    try {
        ScopedRedirect r("stdout", inner);
        print("to inner");
        // Unwinding destroys the scope before the handler runs, so the next print already goes to
        // the outer sink.
        throw ValueError("boom");
    } catch (const ValueError&) {
    }
    print("outer again");
    {
        ScopedRedirect f("stdout", dir / "log.txt");
        print("first");
    }
    {
        // Mode "a" keeps the line written by the previous scope. Unlike print, write_output adds
        // no line break, so the text brings its own.
        ScopedRedirect f("stdout", dir / "log.txt", "a");
        write_output("second\n");
    }
    EXPECT_EQ(inner->text, "to inner\n");
    EXPECT_EQ(outer->text, "to outer\nouter again\n");
    EXPECT_EQ(loomset::testing::read_file(dir / "log.txt"), "first\nsecond\n");
    EXPECT_THROW(ScopedRedirect("stdin", inner), ValueError);
    // The file is opened by the constructor, so a missing parent folder shows up here and not at
    // the first print.
    EXPECT_THROW(ScopedRedirect("stdout", dir / "no" / "such" / "file.txt"), OSError);
}

}  // namespace
}  // namespace loomset::worker
