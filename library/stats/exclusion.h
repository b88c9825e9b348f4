#pragma once
// Dropping samples that carry too little information: counts of length and missing
// characters per (sample, marker) in one pass, the two exclusion criteria, and the
// operator that removes the excluded samples from every marker of later passes.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "library/model/operator.h"

namespace loomset {

struct ExclusionParams {
    bool by_site = false;
    bool by_marker = false;
    double maximum_missing_sites = 90.0;    // percent
    double maximum_missing_markers = 90.0;  // percent
};

struct MissingInfo {
    std::int64_t length = 0;
    std::int64_t missing = 0;  // characters among the marker's missing or gap characters
};

using SampleKeySet = std::set<SampleKey>;

class OpCountMissing : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

    // Samples whose missing and gap characters make up at least `fraction` of all their
    // characters; samples without any character at all.
    SampleKeySet exclude_by_site(double fraction) const;
    // Samples whose share of missing markers, 1 - P/T, is at least `fraction`: P counts
    // the markers where the sample has a character that is neither missing nor gap, T is
    // the number of markers of the best-covered sample.
    SampleKeySet exclude_by_marker(double fraction) const;

    // Keys as the stream carries them, with one observation per marker they occur in.
    std::map<SampleKey, std::vector<MissingInfo>> counts;
};

class OpExcludeSamples : public Operator {
public:
    explicit OpExcludeSamples(SampleKeySet samples = {}) : samples_(std::move(samples)) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
    const SampleKeySet& samples() const { return samples_; }

private:
    SampleKeySet samples_;
};

}  // namespace loomset
