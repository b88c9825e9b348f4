#pragma once
// The column of one gene: its name, its sample keys and its sequence texts.
//
// Storage: the keys (`SampleIndex`) and the list of sequences are two separately shared,
// immutable blocks, and every sequence text is a shared immutable view, owned by whatever
// holds its bytes. So
//  - copying a column copies two pointers and the name;
//  - renaming changes only the name (it lives here, not in the shared data);
//  - re-keying swaps only the index;
//  - selecting rows (dropping samples) builds a new list of pointers to the same texts;
//  - changing some texts allocates only those, the others keep their bytes.
// Readers leave the texts where they read them: the texts of one file share one block,
// often the file's own bytes, so building a gene from a large file copies no sequence bytes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/model/sample_index.h"

namespace loomset {

// One sequence text, shared; null for an absent entry. The pointer owns whatever holds the
// bytes: a text of its own (make_sequence), or a block that many texts of one file share, such
// as the file's bytes themselves (see RecordCollector).
using SequencePtr = std::shared_ptr<const std::string_view>;
using SequenceList = std::vector<SequencePtr>;

SequencePtr make_sequence(std::string text);

class Series {
public:
    // No entries, keyed by one level "seqid".
    Series();
    explicit Series(std::string name, SampleIndex index = {{"seqid"}, {}},
                    std::vector<std::optional<std::string>> sequences = {});
    Series(std::string name, SampleIndex index, SequenceList sequences);
    Series(std::string name, std::shared_ptr<const SampleIndex> index,
           std::shared_ptr<const SequenceList> sequences);
    // A one-level "seqid" column.
    static Series seqids(std::string name, std::vector<std::string> ids,
                         std::vector<std::optional<std::string>> sequences);

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    std::size_t size() const { return sequences_->size(); }
    bool empty() const { return sequences_->empty(); }

    const SampleIndex& index() const { return *index_; }
    const std::shared_ptr<const SampleIndex>& index_ptr() const { return index_; }
    const std::vector<std::string>& levels() const { return index_->levels; }
    const SampleKey& key(std::size_t row) const { return index_->keys[row]; }

    const SequenceList& sequences() const { return *sequences_; }
    const std::shared_ptr<const SequenceList>& sequences_ptr() const { return sequences_; }
    const SequencePtr& sequence_ptr(std::size_t row) const { return (*sequences_)[row]; }
    bool has(std::size_t row) const { return (*sequences_)[row] != nullptr; }
    // The text, or nothing for an absent entry.
    std::optional<std::string_view> sequence(std::size_t row) const {
        const auto& p = (*sequences_)[row];
        if (!p) return std::nullopt;
        return *p;
    }
    // The text; the empty text for an absent entry.
    std::string_view text(std::size_t row) const {
        const auto& p = (*sequences_)[row];
        return p ? *p : std::string_view();
    }

    // A column with the same name and texts under another index of the same size.
    Series with_index(SampleIndex index) const;
    Series with_index(std::shared_ptr<const SampleIndex> index) const;
    // A column with the same name and keys and other texts (one per row).
    Series with_sequences(std::vector<std::optional<std::string>> sequences) const;
    Series with_sequences(SequenceList sequences) const;
    // The given rows, in the given order, sharing their texts.
    Series select(const std::vector<std::size_t>& rows) const;
    // Applies `change` to every present text; it returns the new text, or nothing to keep
    // the text (and its bytes) as it is. Absent entries stay absent. When nothing changes
    // the sequence list itself is shared.
    Series transform(const std::function<std::optional<std::string>(std::string_view)>& change) const;

    // Same name, keys and texts (texts compared by content).
    friend bool operator==(const Series& a, const Series& b);

private:
    void check_sizes() const;
    std::string name_;
    std::shared_ptr<const SampleIndex> index_;
    std::shared_ptr<const SequenceList> sequences_;
};

}  // namespace loomset
