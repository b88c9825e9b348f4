#pragma once
// The process-wide output sink. Library code "prints" progress lines and notes through
// print(); the wait page's log (or a test) swaps the sink with redirect() while work runs.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace loomset {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Receives text exactly as printed, line ends included.
    virtual void write(std::string_view text) = 0;
};

// Writes text to the current sink (standard output when none was set).
void write_output(std::string_view text);
// Writes text and a line end to the current sink.
void print(std::string_view line);

// Installs `sink` (nullptr restores standard output) and returns the previous one.
std::shared_ptr<OutputSink> set_output_sink(std::shared_ptr<OutputSink> sink);

// Swaps the sink for the lifetime of the object and restores the previous one after.
class Redirect {
public:
    explicit Redirect(std::shared_ptr<OutputSink> sink);
    ~Redirect();
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    std::shared_ptr<OutputSink> previous_;
};

// Sends what this thread writes to the end of `target` instead of the sink, for the lifetime of
// the object: work spread over threads keeps each item's log apart and prints it in item order.
class CaptureOutput {
public:
    explicit CaptureOutput(std::string& target);
    ~CaptureOutput();
    CaptureOutput(const CaptureOutput&) = delete;
    CaptureOutput& operator=(const CaptureOutput&) = delete;

private:
    std::string* previous_;
};

// Keeps what is written whole until taken: the log of one item of work done beside others, which
// is printed when that item's turn comes. Written from any thread.
class BufferedOutput : public OutputSink {
public:
    void write(std::string_view text) override;
    std::string take();

private:
    std::mutex mutex_;
    std::string text_;
};

// Passes what is written on to the current sink as it comes.
class LiveOutput : public OutputSink {
public:
    void write(std::string_view text) override { write_output(text); }
};

inline Redirect redirect(std::shared_ptr<OutputSink> sink) {
    return Redirect(std::move(sink));
}

}  // namespace loomset
