#pragma once
// One gene (marker): its column of sequences keyed by sample, and the metadata needed to
// read its characters. A GeneSeries is a cheap value: copying it shares the column's
// data (see series.h), and no change to a copy ever reaches the original.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "library/model/attr_dict.h"
#include "library/model/series.h"
#include "library/model/stream_info.h"
#include "library/model/value.h"

namespace loomset {

using CodonNames = std::array<std::string, 3>;
// Annotations that operators add to genes (MafftRealigned, PaddedLength, ...).
using Tags = AttrDict<Value>;

class GeneSeries {
public:
    // Defaults shown by the codons step.
    struct Defaults {
        CodonNames codon_names;
        std::string missing;
        std::string gap;
    };
    // Inline, so it is initialised before any static object of a file that includes this.
    inline static const Defaults defaults{{"**_1st", "**_2nd", "**_3rd"}, "Nn?", "-"};

    // `genetic_code` is the id of a genetic code table (0: unknown) and `reading_frame` a
    // frame from -3 to +3 (0: unknown); the gene stores and compares them but never
    // interprets them.
    explicit GeneSeries(std::optional<Series> series = std::nullopt, int genetic_code = 0,
                        int reading_frame = 0, CodonNames codon_names = defaults.codon_names,
                        std::string missing = defaults.missing, std::string gap = defaults.gap);

    // The gene's name is its column's name; reading or setting it without a column is an
    // InternalError.
    const std::string& name() const;
    void set_name(std::string name);

    // A new gene with the same metadata, the same tag entries in a new map, and a new
    // column object over the same sequence data. (Plain copying does the same.)
    GeneSeries copy() const { return *this; }

    // The column; InternalError when it is absent.
    const Series& column() const;

    std::optional<Series> series;
    int genetic_code = 0;
    int reading_frame = 0;
    CodonNames codon_names;
    std::string missing;
    std::string gap;
    // The stream the gene was last drawn from.
    std::shared_ptr<const StreamInfo> stream;
    Tags tags;
};

}  // namespace loomset
