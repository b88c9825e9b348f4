#pragma once
// Names shared by the Parewise trimming engine: gap sets, sequence types, trimming modes,
// site classes and the plain alignment records it reads and returns.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loomset::engines::parewise {

using GapChars = std::vector<char>;

inline const GapChars DEFAULT_AA_GAP_CHARS = {'-', '?', '*'};
inline const GapChars DEFAULT_NT_GAP_CHARS = {'-', '?', '*', 'X', 'x'};

enum class SeqType { aa, nt };

enum class TrimmingMode {
    gappy,
    smart_gap,
    kpi,
    kpi_gappy,
    kpi_smart_gap,
    kpic,
    kpic_gappy,
    kpic_smart_gap,
    c3,
};

enum class SiteClassificationType { parsimony_informative, constant, singleton, other };

// "aa", "nt".
std::string_view seq_type_name(SeqType type);
// The mode's name as users see it ("kpi-smart-gap").
std::string_view trimming_mode_name(TrimmingMode mode);
// The member's own name ("kpi_smart_gap").
std::string_view trimming_mode_member(TrimmingMode mode);
// The mode named by either its user name or its member name; ValueError for another text.
TrimmingMode trimming_mode_from_name(std::string_view name);
// "parsimony-informative", "constant", "singleton", "other".
std::string_view site_classification_name(SiteClassificationType type);

// Whether the mode drops sites by gappyness (and so needs a threshold).
bool is_gap_based(TrimmingMode mode);
// Whether the threshold of the mode is the automatic (smart-gap) one.
bool is_smart_gap(TrimmingMode mode);

// One aligned record: identifier, name and description of the source, and its characters.
struct SeqRecord {
    std::string id;
    std::string name;
    std::string description;
    std::string seq;

    bool operator==(const SeqRecord&) const = default;
};
using Alignment = std::vector<SeqRecord>;

}  // namespace loomset::engines::parewise
