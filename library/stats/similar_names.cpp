/*
 * Finds sample names that probably mean the same sample but are spelt differently across markers.
 * Names are compared by their folded form and sorted by it, so that equal forms, and forms
 * extending another by "_" and more words, can be found by neighbourhood and binary search.
 * similar_sample_names() links such names into groups unless they occur in a common marker, while
 * similar_name_candidates() applies the same name test without looking at markers.
 */
#include "library/stats/similar_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include "library/model/sanitize.h"

namespace loomset {

namespace {

// A union-find over name numbers. The smallest number of a group is its root, so with numbers
// given in first-seen order the root is the name seen first. The weak flag is current only at the
// root.
struct Links {
    std::vector<std::uint32_t> parent;
    std::vector<bool> weak;  // per root: some link of its group is weak

    explicit Links(std::size_t size) : parent(size), weak(size, false) {
        std::iota(parent.begin(), parent.end(), 0U);
    }
    std::uint32_t root(std::uint32_t a) {
        while (parent[a] != a)
            a = parent[a] = parent[parent[a]];
        return a;
    }
    void link(std::uint32_t a, std::uint32_t b, bool is_weak) {
        a = root(a);
        b = root(b);
        if (a != b) {
            if (b < a) std::swap(a, b);
            parent[b] = a;
            // The root that is absorbed hands over its flag, otherwise an earlier weak link of its
            // group would be forgotten.
            weak[a] = weak[a] || weak[b];
        }
        // Also runs when both names were already in one group, as a further weak link still marks
        // the group.
        weak[a] = weak[a] || is_weak;
    }
};

// Both lists hold marker numbers in increasing order.
bool share_one(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Advances whichever side is smaller, so one pass over both lists is enough; unsorted lists
    // could hide a shared marker.
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) return true;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return false;
}

}  // namespace

std::string fold_sample_name(std::string_view name) {
    std::string out = sanitize(name);
    // Lowers only the ASCII letters, so the result does not depend on the locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<SimilarNameGroup> similar_sample_names(const std::vector<MarkerSamples>& markers) {
    // Each distinct name numbered in first-seen order, with the markers it occurs in.
    std::unordered_map<std::string_view, std::uint32_t> number;
    std::vector<std::string_view> names;
    std::vector<std::vector<std::uint32_t>> in;
    for (std::uint32_t m = 0; m < markers.size(); ++m) {
        for (const auto& name : markers[m].second) {
            auto [it, fresh] = number.emplace(name, static_cast<std::uint32_t>(names.size()));
            if (fresh) {
                names.push_back(name);
                in.emplace_back();
            }
            auto& list = in[it->second];
            // A name repeated within a marker is recorded once. As m only grows, the list is also
            // in the increasing order share_one() needs.
            if (list.empty() || list.back() != m) list.push_back(m);
        }
    }
    std::vector<std::string> folded;
    folded.reserve(names.size());
    for (auto name : names)
        folded.push_back(fold_sample_name(name));
    // Names by folded form: equal forms side by side, and the forms that extend one by trailing
    // words right after it.
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < names.size(); ++i)
        if (!folded[i].empty()) order.push_back(i);  // nothing left to compare
    // The number breaks ties between equal forms, which makes the order the same on every run.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(folded[a], a) < std::tie(folded[b], b);
    });

    Links links(names.size());
    auto consider = [&](std::uint32_t a, std::uint32_t b, bool weak) {
        // Two names in one marker are taken as different samples and not linked directly. They can
        // still meet in a group through a third name from another marker that matches both.
        if (!share_one(in[a], in[b])) links.link(a, b, weak);
    };
    // Each round handles one run of equal forms: first the pairs inside the run, then the run
    // against the longer forms.
    for (std::size_t start = 0; start < order.size();) {
        const std::string& form = folded[order[start]];
        std::size_t end = start + 1;
        while (end < order.size() && folded[order[end]] == form)
            ++end;
        for (std::size_t p = start; p < end; ++p)
            for (std::size_t q = p + 1; q < end; ++q)
                consider(order[p], order[q], false);
        // The forms that extend this one sit together, though not always right after it ("s10"
        // sorts between "s1" and "s1_v12").
        const std::string longer = form + "_";
        auto from = std::lower_bound(order.begin() + static_cast<std::ptrdiff_t>(end), order.end(), longer,
                                     [&](std::uint32_t a, const std::string& b) { return folded[a] < b; });
        for (auto k = from; k != order.end() && folded[*k].starts_with(longer); ++k)
            for (std::size_t p = start; p < end; ++p)
                consider(order[p], *k, true);
        start = end;
    }

    // Groups by their root, which is their first-seen name.
    std::vector<std::vector<std::uint32_t>> members(names.size());
    for (std::uint32_t i = 0; i < names.size(); ++i)
        members[links.root(i)].push_back(i);
    std::vector<SimilarNameGroup> strong, weak;
    for (std::uint32_t r = 0; r < names.size(); ++r) {
        // A name linked to nothing is a group of one and is left out.
        if (members[r].size() < 2) continue;
        SimilarNameGroup group;
        // One weak link is enough to report the whole group as ExtraWords, even if some of its
        // names fold to the same form.
        group.signal = links.weak[r] ? SimilarSignal::ExtraWords : SimilarSignal::SameName;
        for (auto i : members[r]) {
            SimilarSpelling spelling{std::string(names[i]), {}};
            for (auto m : in[i])
                spelling.markers.push_back(markers[m].first);
            group.spellings.push_back(std::move(spelling));
        }
        (links.weak[r] ? weak : strong).push_back(std::move(group));
    }
    // Groups with the stronger signal come first; within each kind the order is by first-seen
    // name.
    strong.insert(strong.end(), std::make_move_iterator(weak.begin()), std::make_move_iterator(weak.end()));
    return strong;
}

// Flags each name that has the form of another entry, extends one or is extended by one. A name
// listed twice therefore flags itself. Input order is kept in the result.
std::vector<std::string> similar_name_candidates(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::size_t>> folded;
    folded.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (auto form = fold_sample_name(names[i]); !form.empty()) folded.emplace_back(std::move(form), i);
    std::sort(folded.begin(), folded.end());
    std::vector<bool> candidate(names.size(), false);
    for (std::size_t start = 0; start < folded.size();) {
        std::size_t end = start + 1;
        while (end < folded.size() && folded[end].first == folded[start].first)
            ++end;
        const std::string longer = folded[start].first + "_";
        bool extended = false;
        auto from = std::lower_bound(folded.begin() + static_cast<std::ptrdiff_t>(end), folded.end(), longer,
                                     [](const auto& a, const std::string& b) { return a.first < b; });
        // Flags the longer names at once and remembers that the shorter run has to be flagged too.
        for (auto k = from; k != folded.end() && k->first.starts_with(longer); ++k)
            candidate[k->second] = extended = true;
        if (extended || end - start > 1)
            for (std::size_t p = start; p < end; ++p)
                candidate[folded[p].second] = true;
        start = end;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (candidate[i]) out.push_back(names[i]);
    return out;
}

// Adds up spellings, not groups: groups of 2 and 3 spellings give 5.
std::size_t similar_name_count(const std::vector<SimilarNameGroup>& groups) {
    std::size_t count = 0;
    for (const auto& group : groups)
        count += group.spellings.size();
    return count;
}

}  // namespace loomset
