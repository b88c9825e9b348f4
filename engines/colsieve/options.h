#pragma once
// Settings of the Gblocks column selection. IS, FS and GT may be left to be derived from
// the number of sequences of each alignment (update_from_sequence_count).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace loomset::engines::colsieve {

// One option value as listed by Options::as_dict(): absent, integer, fraction or text.
using OptionValue = std::variant<std::monostate, long long, double, std::string>;
using OptionDict = std::vector<std::pair<std::string, OptionValue>>;

// The text of an option value as the log shows it: integers in decimal, fractions as the
// shortest text that reads back as the same double (always with a decimal point, "0.0"),
// texts as they are, an absent value as "auto" (the engine derives it per alignment).
std::string option_value_text(const OptionValue& value);

struct Options {
    std::optional<int> IS;
    std::optional<int> FS;
    int CP = 8;
    int BL1 = 10;
    int BL2 = 10;
    std::optional<int> GT;
    std::string GC = "-";
    double IS_percent = 0.5;
    double FS_percent = 0.85;
    double GT_percent = 0.0;

    Options(std::optional<int> is, std::optional<int> fs, int cp, int bl1, int bl2,
            std::optional<int> gt = std::nullopt, std::string gc = "-", double is_percent = 0.5,
            double fs_percent = 0.85, double gt_percent = 0.0);

    // `IS` 0, `FS` 0, `CP` 8, `BL1` 10, `BL2` 10, the rest at their defaults.
    // (Named `defaults` because `default` is a reserved word.)
    static Options defaults();

    // All ten fields by name, in declaration order.
    OptionDict as_dict() const;
    // The reverse of as_dict(): every name must be a field, with a value of the field's kind
    // (an integer is accepted for a fraction). CP, BL1 and BL2 are required.
    // Throws ValueError otherwise.
    static Options from_dict(const OptionDict& dict);

    // Derives each of IS, FS and GT that is 0 or absent from the sequence count `n`
    // (IS = round(n * IS_percent) + 1, FS = round(n * FS_percent), GT = round(n * GT_percent),
    // products in double precision, rounded half to even). Set values are left alone.
    // Throws ValueError when a product is not a finite number in the range of int.
    void update_from_sequence_count(std::size_t n);

    bool operator==(const Options&) const = default;
};

}  // namespace loomset::engines::colsieve
