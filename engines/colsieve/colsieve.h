#pragma once
// Colsieve: selects the reliable columns of a multiple sequence alignment by the Gblocks
// method and trims sequences with the resulting mask ("#" keep, "." drop).

#include <concepts>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engines/colsieve/letters.h"
#include "engines/colsieve/options.h"

namespace loomset::engines::colsieve {

// Where compute_mask writes its log of the stages: nowhere, the process-wide output sink
// (loomset::write_output), or the end of a given string.
class MaskLog {
public:
    static MaskLog off() { return MaskLog(nullptr, false); }
    static MaskLog to_output() { return MaskLog(nullptr, true); }
    static MaskLog to_string(std::string& target) { return MaskLog(&target, false); }

    bool enabled() const { return target_ != nullptr || to_output_; }
    void write(std::string_view text) const;

private:
    MaskLog(std::string* target, bool to_output) : target_(target), to_output_(to_output) {}
    std::string* target_;
    bool to_output_;
};

// The mask of the aligned rows `sequences`: one character per column of the shortest row.
// `options` is updated in place from the number of rows (update_from_sequence_count).
std::string compute_mask(std::span<const std::string_view> sequences, Options& options,
                         const MaskLog& log = MaskLog::off());
// As above with Options::defaults().
std::string compute_mask(std::span<const std::string_view> sequences, const MaskLog& log = MaskLog::off());

// Any range of texts (std::string, std::string_view, const char*...).
template <std::ranges::input_range R>
requires std::convertible_to<std::ranges::range_reference_t<R>, std::string_view> std::string compute_mask(
    R&& sequences, Options& options, const MaskLog& log = MaskLog::off()) {
    std::vector<std::string_view> views;
    for (auto&& s : sequences)
        views.emplace_back(s);
    return compute_mask(std::span<const std::string_view>(views), options, log);
}
template <std::ranges::input_range R>
requires std::convertible_to<std::ranges::range_reference_t<R>, std::string_view> std::string compute_mask(
    R&& sequences, const MaskLog& log = MaskLog::off()) {
    Options options = Options::defaults();
    return compute_mask(std::forward<R>(sequences), options, log);
}

// The characters of `sequence` whose mask character is not "."; stops at the end of the
// shorter of the two.
std::string trim_sequence(std::string_view sequence, std::string_view mask);

// trim_sequence of each sequence, lazily and in order. `sequences` must outlive the view.
template <std::ranges::viewable_range R>
auto trim_sequences(R&& sequences, std::string mask) {
    return std::views::transform(std::forward<R>(sequences),
                                 [mask = std::move(mask)](const auto& s) { return trim_sequence(s, mask); });
}

}  // namespace loomset::engines::colsieve
