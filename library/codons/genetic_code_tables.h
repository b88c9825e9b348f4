#pragma once
// The genetic code tables, loaded once from the resource file "genetic_codes.json", and the
// stop-codon index built from them. Everything here is read-only once loaded and may be read
// from any thread.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/codons/codon_mask.h"
#include "library/util/error.h"

namespace loomset {

// The genetic code resource is broken; the message says how. The program cannot start.
LOOMSET_ERROR_KIND(GeneticCodeError, Error);

// One table of the resource file, as NCBI publishes it.
struct GeneticCodeDescription {
    std::string name;
    std::string ncbieaa;   // amino acid of each codon, in table order
    std::string sncbieaa;  // start ("M") and stop ("*") marks of each codon
    std::optional<std::string> abbr_name;

    bool operator==(const GeneticCodeDescription&) const = default;
};

struct GeneticCodeTables {
    // Table ids in file order; an id listed twice keeps its first place.
    std::vector<int> ids;
    // The descriptions by id; an id listed twice keeps its last description.
    std::map<int, GeneticCodeDescription> descriptions;
    // Stop codons of each table, parallel to `ids`.
    std::vector<CodonMask> stop_masks;
    // Position of each id in `ids`.
    std::unordered_map<int, std::size_t> positions;

    // The stop-codon index: each stop codon with the ids of the tables where it is a stop,
    // every codon that is a stop somewhere, and the ids of all tables.
    std::map<std::string, std::set<int>> stop_codons;
    std::set<std::string> stop_codons_set;
    std::set<int> table_set;
    CodonMask any_stop;

    // Position of `id` in `ids`, or nothing when no table has that id.
    std::optional<std::size_t> position(int id) const;
};

// The stops of a table: the codons marked "*" in its `sncbieaa`.
CodonMask stops_of(const GeneticCodeDescription& description);

// Parses and checks the text of a genetic code resource; throws GeneticCodeError with the
// first fault found.
GeneticCodeTables parse_genetic_codes(std::string_view json_text);
// The same for a file; a file that cannot be read is an OSError naming it.
GeneticCodeTables load_genetic_codes(const std::filesystem::path& path);

// The program's tables, read from get_resource("genetic_codes.json") on first use (once,
// whichever thread comes first). A broken resource throws GeneticCodeError here on every call,
// so the program should call this at start-up and show the error.
const GeneticCodeTables& genetic_code_tables();

}  // namespace loomset
