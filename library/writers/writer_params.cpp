/*
 * Builds the declarations of the settings that the writers offer; a call makes a new Field with
 * its key, label, help text, value type and default, and keeps no state. Two local helpers carry
 * the repeated shapes: one turns an enumeration's table into pairs of value and text, the other
 * declares a boolean. Where a field has a list, the left side of a pair is the value a writer gets
 * back and the right side is the text a user sees.
 */
#include "library/writers/writer_params.h"

#include <string>
#include <utility>
#include <vector>

#include "library/model/text_enums.h"

namespace loomset::writer_params {

namespace {

// Each member of an enumeration, shown by its description.
template <class E, std::size_t N>
FieldList members(const std::array<E, N>& all) {
    // A vector of pairs hands the entries over in the order of the table, where a std::map would
    // sort them. The combo box test relies on that order: Unchanged, Uppercase, Lowercase.
    std::vector<std::pair<Value, std::string>> entries;
    for (E member : all)
        entries.emplace_back(Value(member), std::string(description(member)));
    return FieldList::map(std::move(entries));
}

// Sets no list, so the boolean type alone limits the value. The helper's callers differ in key,
// texts and default.
Field yes_no(const char* key, const char* label, const char* doc, bool value) {
    return Field(key, {.label = label, .doc = doc, .type = ValueType::boolean(), .default_value = value});
}

}  // namespace

// The stored value is the enumeration member, not its text: picking "Uppercase" makes the writer's
// value TextCase::Upper.
Field text_case() {
    return Field("case", {.label = "Nucleotide Case",
                          .doc = "Transform all nucleotides to UPPERCASE/lowercase.",
                          .type = ValueType::of_enum<TextCase>(),
                          .list = members(kTextCases),
                          .default_value = TextCase::Unchanged});
}

// "N" and "n" are separate entries, so letter case matters here: a record AC beside ACGT comes out
// as ACNN with the one and ACnn with the other.
Field padding() {
    return Field("padding",
                 {.label = "Padding",
                  .doc = "Used when making sequence length uniform \nor filling empty sequences.",
                  .type = ValueType::text(),
                  .list = FieldList::map(
                      {{"-", "-"}, {"?", "?"}, {"*", "*"}, {"N", "N"}, {"n", "n"}, {"", "Unpadded"}}),
                  .default_value = "-"});
}

Field translate_missing() {
    return Field("translate_missing",
                 {.label = "Missing",
                  .doc = "Character used to indicate a missing nucleotide.\nEnforced globally.",
                  .type = ValueType::text(),
                  .list = FieldList::map({{"", "Unchanged"}, {"?", "?"}, {"N", "N"}, {"n", "n"}}),
                  .default_value = ""});
}

// The list for gaps shares no character with the one for missing data, so "N" or "?" is no choice
// here.
Field translate_gap() {
    return Field("translate_gap", {.label = "Gap",
                                   .doc = "Character used to indicate a sequence gap.\nEnforced globally.",
                                   .type = ValueType::text(),
                                   .list = FieldList::map({{"", "Unchanged"}, {"-", "-"}, {"*", "*"}}),
                                   .default_value = ""});
}

Field sanitize() {
    return yes_no("sanitize", "Sanitize names",
                  "Replace unusual characters from species and gene names,\n"
                  "either by an underscore or a similar ASCII character.",
                  true);
}

Field drop_empty() {
    return yes_no("drop_empty", "Drop Empty Sequences",
                  "Exclude all taxa that consist only of gaps and missing data.", true);
}

Field justification() {
    return Field("justification", {.label = "Justification",
                                   .doc = "Text justification for the species names.",
                                   .type = ValueType::of_enum<Justification>(),
                                   .list = members(kJustifications),
                                   .default_value = Justification::Left});
}

// The keys are the whitespace characters themselves and the words are what can be seen in a list:
// "tab" on the command line gives "\t".
Field separator() {
    return Field("separator", {.label = "Separator",
                               .doc = "Used to separate species names and sequence data.",
                               .type = ValueType::text(),
                               .list = FieldList::map({{" ", "Space"}, {"\t", "Tab"}}),
                               .default_value = " "});
}

Field adjust_frames() {
    return yes_no("adjust_frames", "Adjust reading frames",
                  "Genes with negative reading frames are reverse-complemented.\n"
                  "Pad coding sequences to start with first codon position.",
                  true);
}

Field include_full_markers_with_codons() {
    return yes_no("include_full_markers_with_codons", "Include full markers with codons",
                  "Include the full marker definition for markers \n"
                  "that have codon subsets defined via reading frames.",
                  false);
}

// Has no list, so the text is free, unlike the separator or the padding.
Field sequence_prefix() {
    return Field("sequence_prefix", {.label = "Sequence Prefix",
                                     .doc = "Added to the beginning of all sequence names.",
                                     .type = ValueType::text(),
                                     .default_value = "sequence_"});
}

Field spreadsheet() {
    return yes_no("spreadsheet", "Spreadsheet Compatibility",
                  "Coding sequences starting with \"-\" will start with \"N\" instead", false);
}

}  // namespace loomset::writer_params
