/*
 * Reads the genetic code resource, checks it strictly and derives the lookups for stop codons.
 * genetic_code_tables() triggers the load, load_genetic_codes() reads the bytes, and
 * parse_genetic_codes() runs read_table() on each entry before build_index() derives the rest. A
 * failed check of the content throws through fail(), so a partly filled result never reaches a
 * caller.
 */
#include "library/codons/genetic_code_tables.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "library/util/resources.h"

namespace loomset {

namespace {

using nlohmann::json;

constexpr std::string_view kFile = "genetic_codes.json";

// Since it never returns, callers can use the checked iterator or value right after the test
// without an else branch.
[[noreturn]] void fail(const std::string& message) {
    throw GeneticCodeError(message);
}

std::string field_message(std::string_view field, std::string_view what) {
    return "In genetic_codes.json, in 'Genetic_code_tables' the field '" + std::string(field) +
           "' of one of the values " + std::string(what);
}

// The value of a required field, checked for presence and kind in the file's own order.
const json& required(const json& table, std::string_view field, bool integer) {
    auto it = table.find(field);
    if (it == table.end()) fail(field_message(field, "is missing"));
    const bool right_kind = integer ? it->is_number_integer() : it->is_string();
    if (!right_kind) fail(field_message(field, integer ? "is not an int" : "is not an str"));
    // The reference points into the parsed document and is valid only while that lives;
    // read_table() copies the values out.
    return *it;
}

int table_id(const json& value) {
    // Ids beyond the range of int are refused like any other non-integer.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            fail(field_message("id", "is not an int"));
        }
        return static_cast<int>(value.get<std::uint64_t>());
    }
    const auto id = value.get<std::int64_t>();
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
        fail(field_message("id", "is not an int"));
    }
    return static_cast<int>(id);
}

// The checks run in a fixed order, which decides the message for a table with several faults: the
// required fields, id 0, the text lengths, the optional abbreviation, then foreign keys. The id
// travels through the out parameter because the description has no place for it.
GeneticCodeDescription read_table(const json& table, int& id) {
    if (!table.is_object()) {
        fail("In genetic_codes.json, in 'Genetic_code_tables' one of the values is not a dictionary");
    }
    GeneticCodeDescription description;
    description.name = required(table, "name", false).get<std::string>();
    id = table_id(required(table, "id", true));
    description.ncbieaa = required(table, "ncbieaa", false).get<std::string>();
    description.sncbieaa = required(table, "sncbieaa", false).get<std::string>();
    // Zero is the id of GeneticCode::Unknown, so a table using it could not be told apart from no
    // choice.
    if (id == 0) fail("In genetic_codes.json, a table has an invalid 'id' 0");
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"ncbieaa", description.ncbieaa},
          {"sncbieaa", description.sncbieaa}}) {
        // Each text holds one character per codon, and the character's position is the codon's
        // index.
        if (text.size() != 64) {
            fail("In genetic_codes.json, in 'Genetic_code_tables' the field '" + std::string(field) +
                 "' of all of the values should be 64 bytes");
        }
    }
    if (auto it = table.find("abbr_name"); it != table.end()) {
        if (!it->is_string()) {
            fail(
                "In genetic_codes.json, in 'Genetic_code_tables' the optional field 'abbr_name' of one of "
                "the values is not an str");
        }
        description.abbr_name = it->get<std::string>();
    }
    // A table with a key of its own is not one we know how to read.
    for (const auto& [key, value] : table.items()) {
        if (key != "name" && key != "id" && key != "ncbieaa" && key != "sncbieaa" && key != "abbr_name") {
            fail("In genetic_codes.json, in 'Genetic_code_tables' one of the values has an unknown field '" +
                 key + "'");
        }
    }
    return description;
}

// Walks the ids rather than the map of descriptions, which is sorted, to keep the masks parallel
// to the ids. With ids 1, 4, 2 in the file, stop_masks[1] belongs to id 4 and positions maps 4 to
// 1. It relies on the ids being unique and runs after the last table is read, since a later
// duplicate may still replace a description.
void build_index(GeneticCodeTables& tables) {
    tables.stop_masks.reserve(tables.ids.size());
    for (std::size_t i = 0; i < tables.ids.size(); ++i) {
        const int id = tables.ids[i];
        const CodonMask stops = stops_of(tables.descriptions.at(id));
        tables.stop_masks.push_back(stops);
        tables.positions.emplace(id, i);
        tables.table_set.insert(id);
        tables.any_stop = tables.any_stop | stops;
        for (const auto& codon : stops.codons())
            tables.stop_codons[codon].insert(id);
    }
    for (const auto& codon : tables.any_stop.codons())
        tables.stop_codons_set.insert(codon);
}

}  // namespace

std::optional<std::size_t> GeneticCodeTables::position(int id) const {
    auto it = positions.find(id);
    if (it == positions.end()) return std::nullopt;
    return it->second;
}

CodonMask stops_of(const GeneticCodeDescription& description) {
    CodonMask mask;
    const auto& marks = description.sncbieaa;
    // Position i in the marks is bit i in the mask: a "*" at position 10 marks TAA, as 0 * 16 + 2
    // * 4 + 2 = 10. The limit of 64 keeps the shift in range for descriptions that did not pass
    // through read_table().
    for (std::size_t i = 0; i < marks.size() && i < 64; ++i) {
        if (marks[i] == '*') mask.insert(static_cast<int>(i));
    }
    return mask;
}

GeneticCodeTables parse_genetic_codes(std::string_view json_text) {
    json document;
    // A syntax error of the JSON library is turned into a GeneticCodeError, so bad content shows
    // up as one kind of error.
    try {
        document = json::parse(json_text.begin(), json_text.end());
    } catch (const json::parse_error&) {
        fail(std::string(kFile) + " is not a valid JSON");
    }
    if (!document.is_object()) fail(std::string(kFile) + " is not a dictionary");
    auto list = document.find("Genetic_code_tables");
    if (list == document.end()) fail(std::string(kFile) + " is missing 'Genetic_code_tables' field");
    if (!list->is_array()) fail("In genetic_codes.json 'Genetic_code_tables' is not an array");

    GeneticCodeTables tables;
    for (const auto& table : *list) {
        int id = 0;
        auto description = read_table(table, id);
        // For a repeated id the description is replaced but nothing is inserted, so the id is not
        // listed again and the ids stay unique.
        auto [it, inserted] = tables.descriptions.insert_or_assign(id, std::move(description));
        if (inserted) tables.ids.push_back(id);
    }
    build_index(tables);
    return tables;
}

GeneticCodeTables load_genetic_codes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw OSError("Cannot open " + path.string() + ": " + std::strerror(errno));
    std::ostringstream text;
    // An empty file gives an empty text here, which the parser then refuses as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) throw OSError("Cannot read " + path.string() + ": " + std::strerror(errno));
    return parse_genetic_codes(text.str());
}

const GeneticCodeTables& genetic_code_tables() {
    // A failed initialisation is retried on the next call, so the error is raised every time.
    static const GeneticCodeTables tables = load_genetic_codes(get_resource(std::string(kFile)));
    return tables;
}

}  // namespace loomset
