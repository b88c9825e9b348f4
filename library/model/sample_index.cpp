/*
 * Hashes sample keys, joins them into text and builds one-level indexes from plain ids.
 */
#include "library/model/sample_index.h"

#include <functional>

namespace loomset {

std::size_t SampleKeyHash::operator()(const SampleKey& key) const noexcept {
    std::size_t hash = key.size();
    for (const auto& level : key) {
        std::size_t h = level ? std::hash<std::string>{}(*level) : 0x9e3779b97f4a7c15ULL;
        // The shifts of the running hash make level order count, so swapped levels normally hash
        // differently.
        hash ^= h + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

std::string join_key(const SampleKey& key, std::string_view glue) {
    std::string out;
    bool first = true;
    for (const auto& level : key) {
        if (!level) continue;
        // Tests a flag rather than out.empty(), so a present but empty level still gets its glue:
        // "" and "a" give "_a", while absent and "a" give "a".
        if (!first) out += glue;
        out += *level;
        first = false;
    }
    return out;
}

std::string key_text(const SampleKey& key) {
    return join_key(key, "_");
}

SampleIndex SampleIndex::seqids(std::vector<std::string> ids) {
    SampleIndex index;
    index.levels = {"seqid"};
    index.keys.reserve(ids.size());
    for (auto& id : ids)
        index.keys.push_back(SampleKey{LevelValue(std::move(id))});
    return index;
}

}  // namespace loomset
