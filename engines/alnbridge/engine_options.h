#pragma once
// Options of one engine program call, by name: the single option letter (or "+") of the
// program's command line, with a text value or none (a bare flag). Setting a name again
// replaces its value in place, so a later option string overrides an earlier one.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loomset::engines::alnbridge {

class EngineOptions {
public:
    using Entry = std::pair<std::string, std::optional<std::string>>;

    EngineOptions& set(std::string name, std::optional<std::string> value = std::nullopt);
    EngineOptions& set(std::string name, long value) { return set(std::move(name), std::to_string(value)); }
    EngineOptions& set(std::string name, int value) { return set(std::move(name), std::to_string(value)); }
    EngineOptions& set(std::string name, const char* value) {
        return set(std::move(name), std::string(value));
    }
    // Applies every option found in a script option string such as " -b 62 " or "-l 2.7":
    // a hyphen, one letter or "+", optional blanks, and an optional value with no blank and no
    // hyphen. Negative values therefore never come from an option string.
    EngineOptions& apply(std::string_view option_string);

    const std::vector<Entry>& entries() const { return entries_; }
    const std::optional<std::string>* find(std::string_view name) const;
    // Command-line words: "-X" then the value when there is one.
    std::vector<std::string> words() const;

private:
    std::vector<Entry> entries_;
};

// Shortest text that reads back as `value` ("2.7", "0").
std::string format_number(double value);

}  // namespace loomset::engines::alnbridge
