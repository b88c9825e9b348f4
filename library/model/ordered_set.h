#pragma once
// A set that remembers insertion order. Intersection keeps the left operand's order; union
// lists the left operand's members, then the right operand's new members.

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <vector>

namespace loomset {

template <class T, class Hash = std::hash<T>>
class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> members) {
        for (const auto& m : members)
            add(m);
    }
    template <class Range>
    explicit OrderedSet(const Range& members) {
        for (const auto& m : members)
            add(m);
    }

    // Adds a member at the end; an existing member keeps its place. True when it was new.
    bool add(const T& member) {
        if (!index_.insert(member).second) return false;
        members_.push_back(member);
        return true;
    }
    // Removes a member; false when it was not there.
    bool discard(const T& member) {
        if (index_.erase(member) == 0) return false;
        members_.erase(std::find(members_.begin(), members_.end(), member));
        return true;
    }
    bool contains(const T& member) const { return index_.contains(member); }
    std::size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }

    const std::vector<T>& members() const { return members_; }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

    friend OrderedSet operator&(const OrderedSet& a, const OrderedSet& b) {
        OrderedSet out;
        for (const auto& m : a.members_)
            if (b.contains(m)) out.add(m);
        return out;
    }
    friend OrderedSet operator|(const OrderedSet& a, const OrderedSet& b) {
        OrderedSet out = a;
        for (const auto& m : b.members_)
            out.add(m);
        return out;
    }
    // Equal when they hold the same members, in any order.
    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a.index_ == b.index_; }

private:
    std::vector<T> members_;
    std::unordered_set<T, Hash> index_;
};

}  // namespace loomset
