#pragma once
// The log lines of the outlier detection and the plain text form of its numbers.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace loomset::engines::stray_finder {

// Writes through the process-wide output sink. Progress lines start with a carriage return and
// have no line end, so each overwrites the one before; the next ordinary line first ends the
// progress line, so it never runs on after the count.
class ProgressLog {
public:
    ProgressLog() = default;
    // Into `capture` instead, for a run off the thread that prints its log in order.
    explicit ProgressLog(std::string* capture) : capture_(capture) {}

    void line(std::string_view text);
    void progress(std::string_view text);
    // Ends a pending progress line.
    void finish();

private:
    void write(std::string_view text);

    bool pending_ = false;
    std::string* capture_ = nullptr;
};

// A real number as text: shortest form that reads back the same, with ".0" on whole numbers.
std::string format_real(double value);
// A real number rounded to `decimals` places, then written as format_real does.
std::string format_rounded(double value, int decimals);
// Whole seconds of a duration, rounded to nearest.
std::string format_seconds(std::chrono::steady_clock::duration elapsed);

void write_banner(ProgressLog& log, std::string_view version);

}  // namespace loomset::engines::stray_finder
