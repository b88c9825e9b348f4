// The lines the outlier detection writes while it runs, captured from the output sink.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/stray_finder/progress_log.h"
#include "engines/stray_finder/strayfinder.h"
#include "library/util/output.h"

namespace loomset::engines::stray_finder {
namespace {

// Appends each write to one string, so a line that is written in several pieces is whole again
// before it is split.
class Capture : public OutputSink {
public:
    std::string text;
    void write(std::string_view t) override { text.append(t); }
};

// Cuts at '\n' only, so a carriage return stays in its line and the patterns have to spell it out.
// "a\n\nb\n" gives "a", "" and "b"; empty text gives no lines.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // After the loop, start is one past the last line end, so it equals the size only when nothing
    // follows. The check does not stop the helper, and a leftover piece is reported but not
    // returned.
    EXPECT_EQ(start, text.size()) << "output does not end with a line end";
    return lines;
}

std::vector<std::string> run_logged(StrayfinderParameters parameters) {
    auto capture = std::make_shared<Capture>();
    {
        // The guard lives in its own block, so it is gone before the text is split. The capture is
        // shared and outlives it.
        auto guard = redirect(capture);
        Strayfinder finder(std::move(parameters));
        finder();
    }
    return split_lines(capture->text);
}

InputSequence numbered(const std::vector<std::string>& sequences, const std::string& name) {
    InputSequence input{name, {}};
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        input.records.push_back({"s" + std::to_string(i), sequences[i]});
    }
    return input;
}

// Whether `line` is `pattern`, where "{n}" in the pattern stands for a whole number and "{text}"
// for any text that is not empty.
bool matches(std::string_view line, std::string_view pattern) {
    // The recursion brings each later position of the pattern to the front, so the placeholder may
    // stand anywhere in a line. It takes every digit it finds and never gives one back, so a
    // pattern must not put a digit right after it.
    if (pattern.starts_with("{n}")) {
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        return digits > 0 && matches(line.substr(digits), pattern.substr(3));
    }
    // Compared with the whole remaining pattern, so this placeholder works only at the end of a
    // pattern; anywhere else its braces would be read as plain characters.
    if (pattern == "{text}") return !line.empty();
    // Both sides must run out together. This also keeps front() below from being called on an
    // empty view.
    if (pattern.empty() || line.empty()) return pattern == line;
    return line.front() == pattern.front() && matches(line.substr(1), pattern.substr(1));
}

// The lines in order, each matching its pattern.
void expect_lines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    // A different count ends the helper here, which keeps patterns[i] in range in the loop.
    ASSERT_EQ(lines.size(), patterns.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(matches(lines[i], patterns[i]))
            << "line " << i << ": \"" << lines[i] << "\" against \"" << patterns[i] << "\"";
    }
}

// The ten lines that open the output of a run. The "{text}" lines have to hold something, but
// their wording is left open.
const std::vector<std::string> kBanner = {
    "",
    "Strayfinder: A method to remove outlier entries from a multiple sequence alignment",
    "",
    "{text}",
    "{text}",
    "{text}",
    "Version: 1.23",
    "{text}",
    "___",
    "",
};

std::vector<std::string> with_banner(std::vector<std::string> rest) {
    std::vector<std::string> all = kBanner;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(StrayfinderLog, AllAtOnce) {
    // 30 sequences: one "Sequences analyzed" progress line after row 25. The third column holds
    // two characters in shares 1/3 and 2/3 (entropy 0.918...), the most of any column before and
    // after the gapped last column (10 % gaps) is cut.
    std::vector<std::string> sequences(30, "ACGT");
    // Ten rows with 'A' against twenty with 'G' give 0.528 + 0.390 = 0.918 bits, printed as 0.92.
    for (std::size_t i = 0; i < 10; ++i)
        sequences[i][2] = 'A';
    // Three of 30 rows give the first and last columns an entropy of only 0.47, so cutting the
    // last one leaves the maximum alone. Its gap share of 10 % is above the default cut of 2, and
    // three positions remain.
    for (std::size_t i = 0; i < 3; ++i) {
        sequences[i][0] = 'C';
        sequences[i][3] = '-';
    }
    // Only the input is set, so the flags line shows the defaults, with the sample size reported
    // as the full depth of 30. The line with stringency, trials and seed belongs to sampled runs
    // and must not appear here.
    const auto lines = run_logged({.input = numbered(sequences, "COI")});
    expect_lines(lines, with_banner({
                            "Generating sequence dataframe.",
                            "Analyzing 'COI'.",
                            "Flags are --IQR_coefficient: 1.0, -subsample_size: 30, --gap_percent_cut: 2.0",
                            "Input alignment length is: 4 characters.",
                            "Input alignment depth is: 30 sequences.",
                            "Calculating Shannon entropy values and gap metrics across all input sequences.",
                            "Maximum Shannon entropy alignment score before gap % considered: 0.92",
                            "Maximum Shannon entropy alignment score after gap % considered: 0.92",
                            "Removing gapped positions from analysis set.",
                            "Elapsed time: ~ {n} seconds.",
                            "Alignment positions analyzed after 2.0% gap cutoff: 3",
                            "Preparing sequences for comparison.",
                            "Beginning sequence trials.",
                            "\rSequences analyzed: 25",
                            "Elapsed time: ~ {n} seconds.",
                            "Estimated total time for analysis: ~ {n} seconds.",
                            "Analysis complete.",
                            "Total time for analysis: ~ {n} seconds.",
                        }));
}

TEST(StrayfinderLog, SampledTrials) {
    // 100 sequences in samples of 2: 50 samples per trial, one "Sample" line in each trial.
    std::vector<std::string> sequences(100, "ACGT");
    // One row in 100 differs in the first three columns and agrees in the fourth, which is 'T'
    // anyway. Each differing column has 0.066 + 0.014 = 0.08 bits. There are no gaps, so all four
    // columns pass the cut and the maximum is the same before and after.
    sequences[7] = "TTTT";
    const auto lines = run_logged({.input = numbered(sequences, "16S"),
                                   .gap_percent_cut = 20.0,
                                   .IQR_coefficient = 1.5,
                                   .subsample_size = 2,
                                   .trials = 2,
                                   .stringency = 3,
                                   .random_seed = 42});
    // Sampling adds a second flags line, and each trial repeats its own block of heading, sample
    // line, elapsed time and estimate. The closing lines come once, after the last trial.
    expect_lines(lines, with_banner({
                            "Generating sequence dataframe.",
                            "Analyzing '16S'.",
                            "Flags are --IQR_coefficient: 1.5, -subsample_size: 2, --gap_percent_cut: 20.0",
                            "          --stringency: 3, --trials: 2, --random_seed: 42",
                            "Input alignment length is: 4 characters.",
                            "Input alignment depth is: 100 sequences.",
                            "Calculating Shannon entropy values and gap metrics across all input sequences.",
                            "Maximum Shannon entropy alignment score before gap % considered: 0.08",
                            "Maximum Shannon entropy alignment score after gap % considered: 0.08",
                            "Removing gapped positions from analysis set.",
                            "Elapsed time: ~ {n} seconds.",
                            "Alignment positions analyzed after 20.0% gap cutoff: 4",
                            "Preparing sequences for comparison.",
                            "Beginning sequence trials.",
                            "Trial: 1 of 2",
                            "\rSample: 50 of 50 | Trial: 1",
                            "Elapsed time: ~ {n} seconds.",
                            "Estimated total time for analysis: ~ {n} seconds.",
                            "Trial: 2 of 2",
                            "\rSample: 50 of 50 | Trial: 2",
                            "Elapsed time: ~ {n} seconds.",
                            "Estimated total time for analysis: ~ {n} seconds.",
                            "Analysis complete.",
                            "Total time for analysis: ~ {n} seconds.",
                        }));
}

TEST(StrayfinderLog, NumbersInPlainTextForm) {
    // Whole numbers keep one decimal place, and small values use an exponent of at least two
    // digits.
    const std::vector<std::pair<double, std::string>> reals = {
        {1.0, "1.0"}, {20.0, "20.0"}, {2.5, "2.5"}, {0.1, "0.1"}, {100.0, "100.0"}, {1e-05, "1e-05"}};
    for (const auto& [value, text] : reals)
        EXPECT_EQ(format_real(value), text);
    // Rounded values drop trailing zeros but keep one decimal, so 1.999 becomes "2.0" and not
    // "2.00". 0.125 is exact in binary and therefore a true tie; it goes to the even digit,
    // "0.12".
    const std::vector<std::pair<double, std::string>> rounded = {{0.918295834, "0.92"}, {2.0, "2.0"},
                                                                 {1.999, "2.0"},        {0.125, "0.12"},
                                                                 {0.0, "0.0"},          {4.32193, "4.32"}};
    for (const auto& [value, text] : rounded)
        EXPECT_EQ(format_rounded(value, 2), text) << value;
}

}  // namespace
}  // namespace loomset::engines::stray_finder
