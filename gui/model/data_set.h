#pragma once
// The sample names of every marker, indexed once: a DataSet partitions its items (sample
// names) into numbered blocks, and each DataGroup (the samples of one marker or one file) is a
// set of block numbers. Groups that overlap share their blocks, so a file's samples are the
// union of its markers' groups without copying names, and any count is one pass.
//
// Splitting: when a group takes only part of a block, those items move to a new block, and
// every group that held the old block gets the new one too, so no group loses a member.
//
// Not thread-safe: the Files step fills it on its worker while the window's thread leaves the
// model alone. Nothing here reaches a cancellation point, so a forced stop of that worker never
// lands in the middle of a split.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace loomset::gui::model {

class DataGroup;

class DataSet : public std::enable_shared_from_this<DataSet> {
public:
    // Sets are shared by their groups, so they are made only this way.
    static std::shared_ptr<DataSet> create();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // A new block number: 1, 2, 3, ...
    int index_next();
    // Puts `items` (distinct; all of block `index`, or all unknown to the set when `index` is a
    // group's fresh number) into one block of their own, splitting `index` when they are only
    // part of it; returns that block's number.
    int update(int index, const std::vector<std::string_view>& items);

    // The items of `group` (every registered group when null), in first-seen order.
    std::vector<std::string> iterate(const DataGroup* group = nullptr) const;
    // Number of items in any registered group that is still alive.
    std::size_t size() const;

    // Block number of `item`, or 0 when the set has never seen it.
    int block(std::string_view item) const;
    // Number of items the set has seen.
    std::size_t known() const { return items_.size(); }

private:
    friend class DataGroup;
    DataSet() = default;
    void add(const std::shared_ptr<DataGroup>& group);

    std::deque<std::string> items_;  // first-seen order; a deque keeps the texts in place
    std::vector<int> blocks_;        // block number of items_[i]
    std::unordered_map<std::string_view, std::size_t> position_;
    std::vector<std::size_t> counts_;  // recorded count per block number; 0: none recorded
    std::vector<std::weak_ptr<DataGroup>> groups_;
    std::size_t prune_at_ = 64;  // registry size at which dead groups are dropped
    int counter_ = 0;
};

class DataGroup {
public:
    // A group on `set` holding `items` (repeats count once), registered in the set.
    static std::shared_ptr<DataGroup> create(const std::shared_ptr<DataSet>& set,
                                             const std::vector<std::string>& items = {});
    DataGroup(const DataGroup&) = delete;
    DataGroup& operator=(const DataGroup&) = delete;

    // Adds items (repeats, and items already in the group, count once).
    void update(const std::vector<std::string>& items);
    // Adds every block of `groups` and recounts, so an item of several groups counts once.
    void merge(const std::vector<const DataGroup*>& groups);
    // Its items in the set's first-seen order.
    std::vector<std::string> iterate() const;

    std::size_t size() const { return length_; }
    explicit operator bool() const { return length_ > 0; }

    const DataSet& dataset() const { return *set_; }
    // The fresh block number taken at creation.
    int index() const { return index_; }
    bool includes(int index) const {
        const auto i = static_cast<std::size_t>(index);
        return index >= 0 && i / 64 < member_.size() && ((member_[i / 64] >> (i % 64)) & 1U);
    }
    bool contains(std::string_view item) const { return includes(set_->block(item)); }
    std::vector<int> indices() const;

private:
    friend class DataSet;
    explicit DataGroup(std::shared_ptr<DataSet> set);
    void addIndex(int index);

    std::shared_ptr<DataSet> set_;
    // Bit i set: block i is one of the group's blocks. Whole words, so that unions of many
    // groups (the summary of a thousand files) are a few OR operations each.
    std::vector<std::uint64_t> member_;
    std::size_t length_ = 0;
    int index_ = 0;
};

}  // namespace loomset::gui::model
