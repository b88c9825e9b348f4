#pragma once
// Sample names that may spell one sample two ways across markers ("Bufo_bufo" in one file,
// "Bufo bufo" or "bufo_bufo" in another; "s1" beside "s1 voucher 12", a FASTA header whose
// description was read as part of the name). Concatenated as they are, such spellings give
// two half-empty rows, and a tree places one specimen twice.
//
// Two names are linked when they never occur together in one marker (two names of one marker
// are two samples) and
// - their folded forms are equal (a strong signal): the export's sanitising (NFKC, the Latin
//   table, every run of other characters, so space, "_", "-" and ".", as one separator, none at
//   the ends), then lower case;
// - or the folded form of one is the other's plus trailing words (a weaker signal).
// Linked names form groups; a group is as strong as its weakest link.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loomset {

// The form names are compared in.
std::string fold_sample_name(std::string_view name);

enum class SimilarSignal { SameName, ExtraWords };

struct SimilarSpelling {
    std::string name;
    std::vector<std::string> markers;  // in the order given
};

struct SimilarNameGroup {
    SimilarSignal signal = SimilarSignal::SameName;
    std::vector<SimilarSpelling> spellings;  // in the order first seen
};

// A marker's name and the names of its samples (each once).
using MarkerSamples = std::pair<std::string, std::vector<std::string>>;

// The groups, strong ones first, each kind in the order its first name was seen.
std::vector<SimilarNameGroup> similar_sample_names(const std::vector<MarkerSamples>& markers);

// Of `names` (distinct), those that may be in a group, whatever markers they occur in: their
// folded form equals another's, extends another's by words or is extended so. A dataset without
// any needs no look at its markers.
std::vector<std::string> similar_name_candidates(const std::vector<std::string>& names);

// Number of names over all groups.
std::size_t similar_name_count(const std::vector<SimilarNameGroup>& groups);

}  // namespace loomset
