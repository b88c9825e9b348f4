#pragma once
// Operators that measure genes as they stream past and pass them on unchanged, and the
// operators that tag genes with what the export will do to them.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/model/operator.h"
#include "library/stats/general_info.h"

namespace loomset {

class OpGeneralInfo : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
    GeneralInfo table = GeneralInfo::empty();
};

// Measures each input file apart, by the stream each gene was drawn from. Only what the per-file
// table shows is kept of each file (sums, extremes, how many genes and taxa), not its rows.
class OpGeneralInfoPerFile : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
    // One record per stream that yielded a gene, in the order the streams were first seen.
    std::vector<FileGeneralInfo> files() const;
    StatsTable get_info() const { return GeneralInfo::by_input_file(files()); }

private:
    struct PerStream {
        std::shared_ptr<const StreamInfo> stream;
        FileSummary summary;
        std::set<std::string> genes;      // with data
        std::vector<std::uint32_t> taxa;  // with data, as numbers, repeated across genes
    };
    std::vector<PerStream> streams_;
    std::map<std::uint64_t, std::size_t> index_;
    std::unordered_map<std::string, std::uint32_t> taxon_numbers_;
};

class OpGeneralInfoPerGene : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
    StatsTable get_info(const GeneralInfo& general_info) const { return general_info.by_gene(table); }
    GeneInfo table;
};

// Tag names shared with the per-marker table.
inline constexpr const char* kTagMafftRealigned = "MafftRealigned";
inline constexpr const char* kTagPaddedLength = "PaddedLength";
inline constexpr const char* kTagPaddedCodonPosition = "PaddedCodonPosition";

class OpGeneralInfoTagMafftRealigned : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// True when the present sequences are not all of one length.
class OpGeneralInfoTagPaddedLength : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

// True when the frame is +2, +3, -2 or -3, so padding will make the gene start with a
// 1st codon position.
class OpGeneralInfoTagPaddedCodonPosition : public Operator {
public:
    std::optional<GeneSeries> call(const GeneSeries& gene) override;
};

}  // namespace loomset
