#pragma once
// GeneticCode: which translation table applies to a gene. The members come from the loaded
// resource (genetic_code_tables.h): `Unknown` (0), then one per table in file order, named
// "SGC" and the table id minus 1 (id 1 is SGC0, id 11 is SGC10).

#include <compare>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "library/codons/codon_mask.h"
#include "library/codons/genetic_code_tables.h"

namespace loomset {

class GeneticCode {
public:
    // `Unknown`: no code chosen yet; it stands for any table where a table is asked for.
    static const GeneticCode Unknown;

    constexpr GeneticCode() = default;
    // The member with that id; throws ValueError when no loaded table has it (0 is Unknown).
    explicit GeneticCode(int id);

    constexpr int id() const { return id_; }
    constexpr bool is_unknown() const { return id_ == 0; }
    // "Unknown" or "SGC{id-1}".
    std::string name() const;
    // "Unknown" or the table's name.
    const std::string& text() const;
    // The stop codons in table order (none for Unknown).
    std::vector<std::string> stops() const;
    CodonMask stop_mask() const;

    constexpr bool operator==(const GeneticCode&) const = default;
    constexpr auto operator<=>(const GeneticCode&) const = default;

    // Unknown, then every table's member in file order.
    static std::vector<GeneticCode> members();

private:
    int id_ = 0;
};

inline constexpr const GeneticCode GeneticCode::Unknown{};

// The loaded table descriptions keyed by id.
const std::map<int, GeneticCodeDescription>& gc_descriptions();

// The choices of the codons step: "Unknown", then "SGC0: Standard", ... in file order.
std::vector<std::pair<GeneticCode, std::string>> genetic_code_choices();

// The stop-codon index of the loaded tables, under the names code elsewhere uses.
const std::map<std::string, std::set<int>>& STOP_CODONS();
const std::set<std::string>& STOP_CODONS_SET();
const std::set<int>& TABLE_SET();

}  // namespace loomset
