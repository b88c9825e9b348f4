#pragma once
// Sample keys: every sequence of a gene is keyed by an ordered tuple of named levels
// ("seqid", or "seqid" and "ali_tag", or a tab file's descriptive columns). A level
// value is text and may be absent.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loomset {

using LevelValue = std::optional<std::string>;
// Keys compare level by level; an absent level value sorts before any text, and texts
// sort by code point (byte order of UTF-8).
using SampleKey = std::vector<LevelValue>;

struct SampleKeyHash {
    std::size_t operator()(const SampleKey& key) const noexcept;
};

// The present level values of a key joined with `glue` (absent levels are skipped).
std::string join_key(const SampleKey& key, std::string_view glue = "_");
// A key for messages: the levels joined, or the single level alone.
std::string key_text(const SampleKey& key);

// The level names of a column and its keys, in row order. Shared between genes whose
// keys are the same (copies, renamed genes, genes of one frame).
struct SampleIndex {
    std::vector<std::string> levels;
    std::vector<SampleKey> keys;

    // A one-level index named "seqid".
    static SampleIndex seqids(std::vector<std::string> ids);

    std::size_t size() const { return keys.size(); }
    friend bool operator==(const SampleIndex&, const SampleIndex&) = default;
};

}  // namespace loomset
