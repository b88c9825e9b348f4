#include "gui/model/data_set.h"

#include <unordered_set>

namespace loomset::gui::model {

std::shared_ptr<DataSet> DataSet::create() {
    return std::shared_ptr<DataSet>(new DataSet);
}

int DataSet::index_next() {
    ++counter_;
    counts_.resize(static_cast<std::size_t>(counter_) + 1, 0);
    return counter_;
}

int DataSet::block(std::string_view item) const {
    auto it = position_.find(item);
    return it == position_.end() ? 0 : blocks_[it->second];
}

int DataSet::update(int index, const std::vector<std::string_view>& items) {
    auto& recorded = counts_.at(static_cast<std::size_t>(index));
    if (recorded == 0) {
        // A group's fresh number: these are items the set has not seen.
        for (auto item : items) {
            items_.emplace_back(item);
            blocks_.push_back(index);
            position_.emplace(items_.back(), items_.size() - 1);
        }
        recorded = items.size();
        return index;
    }
    // A count left larger than the block by earlier splits only causes one more split.
    if (items.size() == recorded) return index;
    const int split = index_next();
    for (auto item : items)
        blocks_[position_.at(item)] = split;
    counts_[static_cast<std::size_t>(split)] = items.size();
    for (const auto& weak : groups_) {
        if (auto group = weak.lock(); group && group->includes(index)) group->addIndex(split);
    }
    return split;
}

void DataSet::add(const std::shared_ptr<DataGroup>& group) {
    // Groups made for a moment (summaries) die at once; their entries go from time to time.
    if (groups_.size() >= prune_at_) {
        std::erase_if(groups_, [](const auto& weak) { return weak.expired(); });
        prune_at_ = 2 * groups_.size() + 64;
    }
    groups_.push_back(group);
}

std::vector<std::string> DataSet::iterate(const DataGroup* group) const {
    std::vector<std::string> out;
    if (group) {
        out.reserve(group->size());
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (group->includes(blocks_[i])) out.push_back(items_[i]);
        return out;
    }
    std::vector<std::uint64_t> any;
    for (const auto& weak : groups_) {
        if (auto g = weak.lock()) {
            if (any.size() < g->member_.size()) any.resize(g->member_.size(), 0);
            for (std::size_t w = 0; w < g->member_.size(); ++w)
                any[w] |= g->member_[w];
        }
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto b = static_cast<std::size_t>(blocks_[i]);
        if (b / 64 < any.size() && ((any[b / 64] >> (b % 64)) & 1U)) out.push_back(items_[i]);
    }
    return out;
}

std::size_t DataSet::size() const {
    return iterate(nullptr).size();
}

DataGroup::DataGroup(std::shared_ptr<DataSet> set) : set_(std::move(set)), index_(set_->index_next()) {}

std::shared_ptr<DataGroup> DataGroup::create(const std::shared_ptr<DataSet>& set,
                                             const std::vector<std::string>& items) {
    std::shared_ptr<DataGroup> group(new DataGroup(set));
    group->update(items);
    set->add(group);
    return group;
}

void DataGroup::addIndex(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i / 64 >= member_.size()) member_.resize(i / 64 + 1, 0);
    member_[i / 64] |= std::uint64_t{1} << (i % 64);
}

std::vector<int> DataGroup::indices() const {
    std::vector<int> out;
    for (std::size_t b = 0; b < 64 * member_.size(); ++b)
        if (includes(static_cast<int>(b))) out.push_back(static_cast<int>(b));
    return out;
}

void DataGroup::update(const std::vector<std::string>& items) {
    // The fresh number holds the first batch of new items; a later batch of new items needs a
    // number of its own, or a batch of equal size would pass for the whole block and never be
    // entered in the set.
    int fresh = 0;

    std::vector<int> order;  // blocks in first-noted order
    std::unordered_map<int, std::vector<std::string_view>> per_block;
    std::unordered_set<std::string_view> seen;
    seen.reserve(items.size());
    for (const auto& item : items) {
        if (!seen.insert(item).second) continue;
        int block = set_->block(item);
        if (block != 0 && includes(block)) continue;  // already a member
        if (block == 0) {
            if (fresh == 0)
                fresh = set_->counts_[static_cast<std::size_t>(index_)] == 0 ? index_ : set_->index_next();
            block = fresh;
        }
        ++length_;
        auto [it, added] = per_block.try_emplace(block);
        if (added) order.push_back(block);
        it->second.push_back(item);
    }
    for (int block : order)
        addIndex(set_->update(block, per_block[block]));
}

void DataGroup::merge(const std::vector<const DataGroup*>& groups) {
    for (const auto* group : groups) {
        if (member_.size() < group->member_.size()) member_.resize(group->member_.size(), 0);
        for (std::size_t w = 0; w < group->member_.size(); ++w)
            member_[w] |= group->member_[w];
    }
    length_ = 0;
    for (int block : set_->blocks_)
        if (includes(block)) ++length_;
}

std::vector<std::string> DataGroup::iterate() const {
    return set_->iterate(this);
}

}  // namespace loomset::gui::model
