/*
 * Treats a genetic code as a checked id and looks up its name, text and stop codons in the loaded
 * tables. The constructor refuses ids that no table has, which lets the other methods index the
 * tables without checking again. The first lookup of a nonzero id may load the resource, so it can
 * also throw the errors of that load.
 */
#include "library/codons/genetic_code.h"

#include "library/util/error.h"

namespace loomset {

namespace {

// A named object rather than a literal, because text() returns a reference to it.
const std::string kUnknownText = "Unknown";

}  // namespace

GeneticCode::GeneticCode(int id) : id_(id) {
    // Zero is tested first, so that Unknown can be built without touching the resource.
    if (id != 0 && !genetic_code_tables().position(id)) {
        throw ValueError(std::to_string(id) + " is not a valid GeneticCode");
    }
}

std::string GeneticCode::name() const {
    return id_ == 0 ? kUnknownText : "SGC" + std::to_string(id_ - 1);
}

const std::string& GeneticCode::text() const {
    if (id_ == 0) return kUnknownText;
    return genetic_code_tables().descriptions.at(id_).name;
}

std::vector<std::string> GeneticCode::stops() const {
    return stop_mask().codons();
}

CodonMask GeneticCode::stop_mask() const {
    if (id_ == 0) return {};
    const auto& tables = genetic_code_tables();
    // The constructor has already found this id in the tables, so position() holds a value here.
    return tables.stop_masks[*tables.position(id_)];
}

std::vector<GeneticCode> GeneticCode::members() {
    std::vector<GeneticCode> out{Unknown};
    for (int id : genetic_code_tables().ids)
        out.emplace_back(id);
    return out;
}

const std::map<int, GeneticCodeDescription>& gc_descriptions() {
    return genetic_code_tables().descriptions;
}

std::vector<std::pair<GeneticCode, std::string>> genetic_code_choices() {
    std::vector<std::pair<GeneticCode, std::string>> out;
    for (const auto& code : GeneticCode::members()) {
        out.emplace_back(code, code.is_unknown() ? code.name() : code.name() + ": " + code.text());
    }
    return out;
}

const std::map<std::string, std::set<int>>& STOP_CODONS() {
    return genetic_code_tables().stop_codons;
}
const std::set<std::string>& STOP_CODONS_SET() {
    return genetic_code_tables().stop_codons_set;
}
const std::set<int>& TABLE_SET() {
    return genetic_code_tables().table_set;
}

}  // namespace loomset
