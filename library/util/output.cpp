/*
 * Routes each printed text to one of three places: the calling thread's capture if it has one,
 * else the shared sink, else standard output. Redirect and CaptureOutput remember what they
 * replaced and put it back on destruction, so nested ones must end in reverse order.
 */
#include "library/util/output.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace loomset {

namespace {

std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<OutputSink>& current_sink() {
    static std::shared_ptr<OutputSink> sink;
    return sink;
}

// The capture of this thread, if any (CaptureOutput).
thread_local std::string* captured = nullptr;

}  // namespace

void write_output(std::string_view text) {
    if (captured) {
        captured->append(text);
        return;
    }
    // The lock covers only the copying of the pointer. The copy keeps the sink alive if another
    // thread swaps it during the write, and a sink may call set_output_sink from write() without
    // deadlock.
    std::shared_ptr<OutputSink> sink;
    {
        std::lock_guard lock(sink_mutex());
        sink = current_sink();
    }
    if (sink) {
        sink->write(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

void print(std::string_view line) {
    // Joined first so that the line and its end reach the sink in one write.
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text.push_back('\n');
    write_output(text);
}

std::shared_ptr<OutputSink> set_output_sink(std::shared_ptr<OutputSink> sink) {
    std::lock_guard lock(sink_mutex());
    auto previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

Redirect::Redirect(std::shared_ptr<OutputSink> sink) : previous_(set_output_sink(std::move(sink))) {}

Redirect::~Redirect() {
    set_output_sink(std::move(previous_));
}

void BufferedOutput::write(std::string_view text) {
    std::lock_guard lock(mutex_);
    text_.append(text);
}

std::string BufferedOutput::take() {
    std::lock_guard lock(mutex_);
    return std::move(text_);
}

CaptureOutput::CaptureOutput(std::string& target) : previous_(std::exchange(captured, &target)) {}

CaptureOutput::~CaptureOutput() {
    captured = previous_;
}

}  // namespace loomset
