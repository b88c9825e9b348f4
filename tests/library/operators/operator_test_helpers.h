#pragma once
// Builders and probes shared by the operator tests.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/model/model_test_helpers.h"
#include "library/operators/operators.h"

namespace loomset::testing {

// A gene keyed by several levels: each entry is (key values, sequence).
inline GeneSeries make_multilevel_gene(
    std::string name, std::vector<std::string> levels,
    std::vector<std::pair<SampleKey, std::optional<std::string>>> entries) {
    SampleIndex index;
    index.levels = std::move(levels);
    std::vector<std::optional<std::string>> sequences;
    for (auto& [key, sequence] : entries) {
        index.keys.push_back(std::move(key));
        sequences.push_back(std::move(sequence));
    }
    return GeneSeries(Series(std::move(name), std::move(index), std::move(sequences)));
}

// The same gene with another reading frame and missing characters.
inline GeneSeries with_frame(GeneSeries gene, int frame, std::string missing = GeneSeries::defaults.missing) {
    gene.reading_frame = frame;
    gene.missing = std::move(missing);
    return gene;
}

// Kind and message of what `action` threw; "<no error>" when it threw nothing.
struct Thrown {
    std::string kind;
    std::string message;
    friend bool operator==(const Thrown&, const Thrown&) = default;
};
inline Thrown thrown_by(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return {e.kind(), e.what()};
    }
    return {"<none>", "<no error>"};
}

inline std::ostream& operator<<(std::ostream& out, const Thrown& t) {
    return out << t.kind << ": " << t.message;
}

// True when row `row` of `after` shares the very bytes of the same row of `before`.
inline bool shares_text(const GeneSeries& before, const GeneSeries& after, std::size_t row) {
    return before.column().sequence_ptr(row) == after.column().sequence_ptr(row);
}

// The keys of a gene, as message texts (levels joined with "|", absent as "<absent>").
inline std::vector<std::string> keys_of(const GeneSeries& gene) {
    std::vector<std::string> out;
    for (const auto& key : gene.column().index().keys) {
        std::string text;
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (i > 0) text += "|";
            text += key[i] ? *key[i] : "<absent>";
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace loomset::testing
