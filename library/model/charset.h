#pragma once
// Named column ranges of a concatenated matrix, and their codon-position subsets.

#include <array>
#include <string>

#include "library/model/gene_series.h"

namespace loomset {

// One codon-position subset: every third column from `position` to `position_end`.
struct CodonSet {
    std::string name;
    long position = 1;
    long position_end = 0;

    // "{name} = {start}-{end}\3;"
    std::string str() const;
    friend bool operator==(const CodonSet&, const CodonSet&) = default;
};

struct Charset {
    std::string name;
    long position = 1;  // first column, counted from 1
    long length = 0;    // number of columns
    int frame = 0;      // reading frame of the first column, -3..+3, 0 for none
    CodonNames codons = GeneSeries::defaults.codon_names;

    long position_end() const { return position + length - 1; }
    // "{name} = {start}-{end};"
    std::string str() const;

    // The subsets for the columns at offsets 0, 1 and 2, named by codon position under the
    // reading-frame convention: in frame +k the first complete codon starts at column k;
    // in frame -k the reverse complement is in frame +k, so codons count from the end.
    // Frame 0 rotates the names left by one place (writers only ask for framed charsets).
    std::array<CodonSet, 3> codon_sets() const;

    friend bool operator==(const Charset&, const Charset&) = default;
};

}  // namespace loomset
