#pragma once
// Operators on gene names and sample keys: merging the key levels into one, keeping only
// the "seqid" level, and sanitising gene names and key values.
//
// Sanitising and merging can make different names equal ("Rana sp. 1" and "Rana sp 1";
// levels "a", "b_c" and "a_b", "c") or empty (a name of only non-Latin letters). Such names
// would meet as one sample in a join, or one file would overwrite another, so each of these
// operators checks what it produced and raises InvalidGeneSeries naming the originals.

#include <map>
#include <string>

#include "library/model/operator.h"
#include "library/operators/invalid_gene_series.h"

namespace loomset {

// Collapses the sample key into one level named `index`: the level values joined with
// `glue`, an absent value counting as empty text. A one-level key keeps its values.
class OpIndexMerge : public Operator {
public:
    LOOMSET_PARAMS(OpIndexMerge, Operator,
                   Field("index", {.type = ValueType::text(), .default_value = "seqid"}),
                   Field("glue", {.type = ValueType::text(), .default_value = "_"}))
    explicit OpIndexMerge(const Args& args = {}) { update(args); }
    OpIndexMerge(std::string index, std::string glue)
        : OpIndexMerge(Args{{Value(std::move(index)), Value(std::move(glue))}, {}}) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Keeps only the key level "seqid".
class OpIndexFilter : public Operator {
public:
    LOOMSET_PARAMS(OpIndexFilter, Operator)
    explicit OpIndexFilter(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Sanitises the gene's name. Remembers the names it has given out, so that two genes of
// the stream whose names become equal are refused: create a fresh one for each pass.
class OpSanitizeGeneNames : public Operator {
public:
    LOOMSET_PARAMS(OpSanitizeGeneNames, Operator)
    explicit OpSanitizeGeneNames(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

private:
    // Sanitised name -> the original it came from.
    std::map<std::string, std::string> given_;
};

// Sanitises every level value of every sample key; levels keep their names and order.
class OpSanitizeSpeciesNames : public Operator {
public:
    LOOMSET_PARAMS(OpSanitizeSpeciesNames, Operator)
    explicit OpSanitizeSpeciesNames(const Args& args = {}) { update(args); }
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// Renames samples by their name (the key's values joined with "_", as the wizard lists them):
// `renames` maps a name to the one it takes. A gene whose key has several levels is merged into
// one "seqid" level first, as the writers would merge it. Two samples of one gene that would
// share a name are refused, naming both.
class OpRenameSamples : public Operator {
public:
    explicit OpRenameSamples(std::map<std::string, std::string> renames) : renames_(std::move(renames)) {}
    std::optional<GeneSeries> call(const GeneSeries& gene) override;

private:
    std::map<std::string, std::string> renames_;
};

// A key as messages show it: 'Rana sp' for one level, ('Rana', 'a1') for several, None for
// an absent value.
std::string describe_key(const SampleKey& key);

}  // namespace loomset
