/*
 * Formats the run's numbers and sends its log lines either to a captured string or to the shared
 * output. One flag links the line-writing methods: progress() sets it, and finish() clears it
 * after closing the open line. The formatting functions keep no state.
 */
#include "engines/stray_finder/progress_log.h"

#include <charconv>
#include <cmath>
#include <string>

#include "library/util/output.h"

namespace loomset::engines::stray_finder {

void ProgressLog::write(std::string_view text) {
    if (capture_)
        capture_->append(text);
    else
        write_output(text);
}

void ProgressLog::line(std::string_view text) {
    // Closes an open progress line first. Captured, progress("A"), progress("B") and line("C")
    // give CR A CR B LF C LF, so the capture keeps the overwritten texts too.
    finish();
    if (capture_) {
        capture_->append(text);
        capture_->push_back('\n');
    } else {
        print(text);
    }
}

void ProgressLog::progress(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    out.push_back('\r');
    out.append(text);
    write(out);
    pending_ = true;
}

void ProgressLog::finish() {
    if (!pending_) return;
    pending_ = false;
    write("\n");
}

std::string format_real(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Only finite text without a point or exponent gets the suffix: 100 becomes "100.0", while
    // "1e+20" and "inf" stay as they are.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string format_rounded(double value, int decimals) {
    if (!std::isfinite(value)) return format_real(value);
    // The decimal text is rounded correctly from the exact binary value; reading it back gives
    // the nearest real, which is then written in its shortest form.
    char buffer[400];
    // The largest double has 309 digits before the point, so the buffer also holds a sign, the
    // point and up to 89 decimals.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    double rounded = 0.0;
    std::from_chars(buffer, written.ptr, rounded);
    // Comparing with 0.0 also catches negative zero: -0.001 at 2 places reads back as -0.0 and is
    // written "0.0".
    return format_real(rounded == 0.0 ? 0.0 : rounded);
}

std::string format_seconds(std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Halves round away from zero, so 0.5 s shows as 1 and 0.4 s as 0.
    return std::to_string(std::llround(seconds));
}

void write_banner(ProgressLog& log, std::string_view version) {
    log.line("");
    log.line("Strayfinder: A method to remove outlier entries from a multiple sequence alignment");
    log.line("");
    log.line("Scores every pair of sequences column by column, weighting each column by its");
    log.line("Shannon entropy, and flags the sequences whose median distance to the others");
    log.line("lies far above the interquartile range of all sequences.");
    log.line("Version: " + std::string(version));
    log.line("Please cite Loomset when you report results of this analysis.");
    log.line("___");
    log.line("");
}

}  // namespace loomset::engines::stray_finder
