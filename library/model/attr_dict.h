#pragma once
// A small map from names to values that keeps insertion order. Iterating yields the values
// in that order (the names are reached through keys()). Gene tags and small records use it;
// it is meant for a handful of entries, so lookups are linear.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/util/error.h"

namespace loomset {

template <class T>
class AttrDict {
public:
    using Entry = std::pair<std::string, T>;

    AttrDict() = default;
    AttrDict(std::initializer_list<Entry> entries) {
        for (const auto& e : entries)
            set(e.first, e.second);
    }

    bool contains(std::string_view name) const { return find(name) != entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The entry's value; a missing name is a programming error.
    const T& at(std::string_view name) const {
        auto it = find(name);
        if (it == entries_.end()) throw InternalError("no attribute '" + std::string(name) + "'");
        return it->second;
    }
    // The entry's value, or nothing.
    std::optional<T> get(std::string_view name) const {
        auto it = find(name);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    // Sets an entry; a new name goes to the end, an existing one keeps its place.
    void set(std::string_view name, T value) {
        auto it = find(name);
        if (it != entries_.end())
            it->second = std::move(value);
        else
            entries_.emplace_back(std::string(name), std::move(value));
    }
    // Value of the entry, created default-valued at the end when missing.
    T& operator[](std::string_view name) {
        auto it = find(name);
        if (it != entries_.end()) return it->second;
        return entries_.emplace_back(std::string(name), T{}).second;
    }
    // Removes an entry; false when there was none.
    bool erase(std::string_view name) {
        auto it = find(name);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_)
            out.push_back(e.first);
        return out;
    }
    const std::vector<Entry>& items() const { return entries_; }

    // Iteration over the values, in insertion order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        explicit const_iterator(typename std::vector<Entry>::const_iterator it) : it_(it) {}
        reference operator*() const { return it_->second; }
        pointer operator->() const { return &it_->second; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++it_;
            return old;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        typename std::vector<Entry>::const_iterator it_;
    };
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

    friend bool operator==(const AttrDict&, const AttrDict&) = default;

private:
    auto find(std::string_view name) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == name; });
    }
    auto find(std::string_view name) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == name; });
    }
    std::vector<Entry> entries_;
};

}  // namespace loomset
