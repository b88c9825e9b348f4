/*
 * Applies changes supplied by the caller: attributes looked up by gene name, or a function run on
 * the gene or on its column. Attributes are set one by one on a copy, each checked for its type
 * first, so an error halfway through leaves the input gene as it was.
 */
#include "library/operators/metadata.h"

#include "library/codons/reading_frame.h"

namespace loomset {

namespace {

const std::string& text_attribute(const std::string& name, const Value& value) {
    if (value.kind() != Value::Kind::Text)
        throw ValueError("gene attribute " + quote(name) + " must be a text, not " + value.repr());
    return value.as_text();
}

int int_attribute(const std::string& name, const Value& value) {
    if (value.kind() != Value::Kind::Int)
        throw ValueError("gene attribute " + quote(name) + " must be an integer, not " + value.repr());
    return static_cast<int>(value.as_int());
}

void set_attribute(GeneSeries& gene, const std::string& name, const Value& value) {
    if (name == "genetic_code") {
        gene.genetic_code = int_attribute(name, value);
    } else if (name == "reading_frame") {
        // The parameter named value hides the namespace function, hence the qualified call. Going
        // through ReadingFrame and back checks the integer before it is stored.
        gene.reading_frame = loomset::value(reading_frame_from_int(int_attribute(name, value)));
    } else if (name == "codon_names") {
        // Other parameter values are opaque too, a GeneMetas for example, so the kind alone is not
        // enough and the type name is compared before the cast.
        if (value.kind() != Value::Kind::Opaque || value.as_opaque().type != kCodonNamesType)
            throw ValueError("gene attribute 'codon_names' must be three texts, not " + value.repr());
        gene.codon_names = value.opaque_as<CodonNames>();
    } else if (name == "missing") {
        gene.missing = text_attribute(name, value);
    } else if (name == "gap") {
        gene.gap = text_attribute(name, value);
    } else if (name == "name") {
        gene.set_name(text_attribute(name, value));
    } else {
        throw ValueError("GeneSeries has no attribute " + quote(name));
    }
}

}  // namespace

std::optional<GeneSeries> OpUpdateMetadata::call(const GeneSeries& gene) {
    const auto& metas = field("metas").value().opaque_as<GeneMetas>();
    // The lookup uses the name the gene arrives with. A "name" attribute renames the copy and does
    // not lead to a second lookup.
    auto it = metas.find(gene.name());
    if (it == metas.end()) return gene;
    GeneSeries copy = gene.copy();
    for (const auto& [name, value] : it->second.items())
        set_attribute(copy, name, value);
    return copy;
}

std::optional<GeneSeries> OpApplyToGene::call(const GeneSeries& gene) {
    const Value& func = field("func").value();
    // to_value turns an empty std::function into the absent value, so this also covers a caller
    // who passed an empty function.
    if (func.is_none()) return gene;
    return func.opaque_as<GeneFunction>()(gene);
}

std::optional<GeneSeries> OpApplyToSeries::call(const GeneSeries& gene) {
    const Value& func = field("func").value();
    if (func.is_none()) return gene;
    GeneSeries copy = gene.copy();
    copy.series = func.opaque_as<SeriesFunction>()(gene.column());
    return copy;
}

}  // namespace loomset
