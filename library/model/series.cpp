/*
 * Builds and derives immutable gene columns out of shared blocks. The public constructors all end
 * in the one taking two shared pointers, which rejects null blocks and unequal sizes, so a derived
 * column is checked again whenever it is built that way. Deriving methods pass on the blocks they
 * don't change and allocate only the replaced one. Texts are held by shared pointer, so columns
 * can outlive the one they were derived from.
 */
#include "library/model/series.h"

#include "library/util/error.h"

namespace loomset {

namespace {

// A text with the view that the shared pointer hands out; one allocation for both.
struct OwnedText {
    explicit OwnedText(std::string text) : bytes(std::move(text)), view(bytes) {}
    // Copying is barred because `view` points into this object's own `bytes`; a copied view would
    // still refer to the source object.
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    std::string bytes;
    std::string_view view;
};

// Moves the texts out of the argument, leaving the strings in it unspecified, so callers hand over
// a vector they no longer need. Absent entries become null pointers.
SequenceList to_list(std::vector<std::optional<std::string>>& sequences) {
    SequenceList list;
    list.reserve(sequences.size());
    for (auto& s : sequences)
        list.push_back(s ? make_sequence(std::move(*s)) : nullptr);
    return list;
}

}  // namespace

SequencePtr make_sequence(std::string text) {
    auto owned = std::make_shared<const OwnedText>(std::move(text));
    // The aliasing constructor yields a pointer to the view that shares ownership of the whole
    // OwnedText, so the bytes live as long as any copy of the pointer.
    return SequencePtr(owned, &owned->view);
}

Series::Series() : Series(std::string()) {}

Series::Series(std::string name, SampleIndex index, std::vector<std::optional<std::string>> sequences)
    : Series(std::move(name), std::move(index), to_list(sequences)) {}

Series::Series(std::string name, SampleIndex index, SequenceList sequences)
    : Series(std::move(name), std::make_shared<const SampleIndex>(std::move(index)),
             std::make_shared<const SequenceList>(std::move(sequences))) {}

Series::Series(std::string name, std::shared_ptr<const SampleIndex> index,
               std::shared_ptr<const SequenceList> sequences)
    : name_(std::move(name)), index_(std::move(index)), sequences_(std::move(sequences)) {
    // Must come before check_sizes(), which dereferences both pointers.
    if (!index_ || !sequences_) throw InternalError("a gene column needs an index and a sequence list");
    check_sizes();
}

Series Series::seqids(std::string name, std::vector<std::string> ids,
                      std::vector<std::optional<std::string>> sequences) {
    return Series(std::move(name), SampleIndex::seqids(std::move(ids)), std::move(sequences));
}

void Series::check_sizes() const {
    if (index_->keys.size() != sequences_->size())
        throw InternalError("gene column '" + name_ + "' has " + std::to_string(index_->keys.size()) +
                            " keys for " + std::to_string(sequences_->size()) + " sequences");
}

Series Series::with_index(SampleIndex index) const {
    return with_index(std::make_shared<const SampleIndex>(std::move(index)));
}

Series Series::with_index(std::shared_ptr<const SampleIndex> index) const {
    return Series(name_, std::move(index), sequences_);
}

Series Series::with_sequences(std::vector<std::optional<std::string>> sequences) const {
    return with_sequences(to_list(sequences));
}

Series Series::with_sequences(SequenceList sequences) const {
    return Series(name_, index_, std::make_shared<const SequenceList>(std::move(sequences)));
}

// Rows may repeat or come in any order: {2, 0, 2} gives three entries, the first and last sharing
// one text. Keys are copied, and the levels are kept even when no row is chosen.
Series Series::select(const std::vector<std::size_t>& rows) const {
    SampleIndex index;
    index.levels = index_->levels;
    index.keys.reserve(rows.size());
    SequenceList list;
    list.reserve(rows.size());
    for (std::size_t row : rows) {
        if (row >= size()) throw InternalError("row " + std::to_string(row) + " out of range");
        index.keys.push_back(index_->keys[row]);
        list.push_back((*sequences_)[row]);
    }
    return Series(name_, std::move(index), std::move(list));
}

Series Series::transform(const std::function<std::optional<std::string>(std::string_view)>& change) const {
    SequenceList list;
    bool changed = false;
    for (std::size_t row = 0; row < size(); ++row) {
        const SequencePtr& p = (*sequences_)[row];
        std::optional<std::string> result;
        if (p) result = change(*p);
        // The list is built only at the first replacement. If row 2 is the first to change, the
        // pointers of rows 0 and 1 are copied here, and each row from 2 on is appended below. A
        // returned text counts as a change even if it equals the old one.
        if (result && !changed) {
            list.reserve(size());
            list.assign(sequences_->begin(), sequences_->begin() + static_cast<std::ptrdiff_t>(row));
            changed = true;
        }
        if (changed) list.push_back(result ? make_sequence(std::move(*result)) : p);
    }
    if (!changed) return *this;
    return with_sequences(std::move(list));
}

bool operator==(const Series& a, const Series& b) {
    if (a.name_ != b.name_ || a.size() != b.size()) return false;
    // Columns sharing one index block skip the key comparison.
    if (a.index_ != b.index_ && *a.index_ != *b.index_) return false;
    // Compares optional views, so an absent entry differs from an empty text.
    for (std::size_t row = 0; row < a.size(); ++row)
        if (a.sequence(row) != b.sequence(row)) return false;
    return true;
}

}  // namespace loomset
