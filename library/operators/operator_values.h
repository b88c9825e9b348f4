#pragma once
// The parameter values of operators that are not plain texts, numbers or members: sets and
// maps of gene names, character translations, functions and nested operators. They travel
// as opaque values (see value.h) under the type names below, which the fields declare.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "library/model/attr_dict.h"
#include "library/model/gene_series.h"
#include "library/model/value.h"

namespace loomset {

class Operator;

// Character (byte) -> replacement text, or nothing to delete the character.
using CharTranslation = std::map<char, std::optional<std::string>>;
using GeneNameSet = std::set<std::string>;
using GeneNameList = std::vector<std::string>;
// Gene name -> new name, or nothing to drop the gene.
using GeneTranslation = std::map<std::string, std::optional<std::string>>;
// Gene name -> attributes to set on it ("genetic_code", "reading_frame", "codon_names",
// "missing", "gap", "name").
using GeneMetas = std::map<std::string, AttrDict<Value>>;
using GeneFunction = std::function<std::optional<GeneSeries>(const GeneSeries&)>;
using SeriesFunction = std::function<Series(const Series&)>;
using OperatorPtr = std::shared_ptr<Operator>;

// Type names of the opaque parameter values.
inline constexpr std::string_view kCharTranslationType = "CharTranslation";
inline constexpr std::string_view kGeneNameSetType = "GeneNameSet";
inline constexpr std::string_view kGeneNameListType = "GeneNameList";
inline constexpr std::string_view kGeneTranslationType = "GeneTranslation";
inline constexpr std::string_view kGeneMetasType = "GeneMetas";
inline constexpr std::string_view kGeneFunctionType = "GeneFunction";
inline constexpr std::string_view kSeriesFunctionType = "SeriesFunction";
inline constexpr std::string_view kOperatorType = "Operator";
inline constexpr std::string_view kCodonNamesType = "CodonNames";

inline Value to_value(CharTranslation v) {
    return Value::opaque(std::string(kCharTranslationType), std::move(v));
}
inline Value to_value(GeneNameSet v) {
    return Value::opaque(std::string(kGeneNameSetType), std::move(v));
}
inline Value to_value(GeneNameList v) {
    return Value::opaque(std::string(kGeneNameListType), std::move(v));
}
inline Value to_value(GeneTranslation v) {
    return Value::opaque(std::string(kGeneTranslationType), std::move(v));
}
inline Value to_value(GeneMetas v) {
    return Value::opaque(std::string(kGeneMetasType), std::move(v));
}
inline Value to_value(CodonNames v) {
    return Value::opaque(std::string(kCodonNamesType), std::move(v));
}
// An empty function is the absent value.
inline Value to_value(GeneFunction v) {
    if (!v) return Value();
    return Value::opaque(std::string(kGeneFunctionType), std::move(v));
}
inline Value to_value(SeriesFunction v) {
    if (!v) return Value();
    return Value::opaque(std::string(kSeriesFunctionType), std::move(v));
}
inline Value to_value(OperatorPtr v) {
    return Value::opaque(std::string(kOperatorType), std::move(v));
}

inline ValueType opaque_type(std::string_view name) {
    return ValueType::opaque(std::string(name));
}

// The one character of a parameter that holds one character or nothing; nothing for the
// empty text. Sequences are counted in bytes, so a character is one byte. Anything longer
// is refused (ValueError) naming the parameter.
std::optional<char> optional_char_param(const Value& value, std::string_view key);
// The same for a parameter that must hold exactly one character.
char char_param(const Value& value, std::string_view key);

}  // namespace loomset
