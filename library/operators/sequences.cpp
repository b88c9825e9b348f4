/*
 * Rewrites the sequence texts of a gene and leaves those that need no change as they are. Most
 * operators hand a per-text function to with_transformed_texts, which runs it over the gene's
 * column; the function returns nullopt to keep a text and a new string to replace it. Reverse
 * complement builds its column through reverse_complemented instead. Nothing is remembered between
 * calls, and changes go into a copy, so the input gene stays as it was.
 */
#include "library/operators/sequences.h"

#include <array>

#include "library/model/sequence_utils.h"
#include "library/util/byte_set.h"

namespace loomset {

namespace {

// Replaces every character of `from` by `to` in the gene's texts; `field` names the
// metadata that then holds `to` alone.
std::optional<GeneSeries> unify(const GeneSeries& gene, const Value& parameter, std::string_view key,
                                std::string GeneSeries::*field) {
    const std::string& target = parameter.as_text();
    const std::string& from = gene.*field;
    // Tested before char_param, so an empty parameter leaves the gene alone without being read as
    // a character.
    if (target.empty() || from.empty()) return gene;
    const char to = char_param(parameter, key);
    ByteSet replaced(from);
    replaced.erase(to);
    auto result = with_transformed_texts(gene, [&](std::string_view text) -> std::optional<std::string> {
        const std::size_t first = replaced.find_in(text);
        if (first == std::string_view::npos) return std::nullopt;
        std::string out(text);
        for (std::size_t i = first; i < out.size(); ++i)
            if (replaced.contains(out[i])) out[i] = to;
        return out;
    });
    GeneSeries copy = std::move(*result);
    // Set even when no text changed, since the gene may declare characters that none of its texts
    // contain.
    copy.*field = std::string(1, to);
    return copy;
}

}  // namespace

std::optional<GeneSeries> with_transformed_texts(
    const GeneSeries& gene, const std::function<std::optional<std::string>(std::string_view)>& change) {
    Series column = gene.column().transform(change);
    // The same pointer means that transform replaced nothing, so the gene needs no new column.
    if (column.sequences_ptr() == gene.column().sequences_ptr()) return gene;
    GeneSeries copy = gene.copy();
    copy.series = std::move(column);
    return copy;
}

Series reverse_complemented(const Series& column) {
    return column.transform([](std::string_view text) -> std::optional<std::string> {
        // Runs of N or gaps read the same both ways: keep their bytes.
        std::string out = reverse_complement(text);
        // A text such as ACGT is its own reverse complement too.
        if (out == text) return std::nullopt;
        return out;
    });
}

std::optional<GeneSeries> OpTranslateSequences::call(const GeneSeries& gene) {
    const auto& translation = field("translation").value().opaque_as<CharTranslation>();
    if (translation.empty()) return gene;
    // A null entry keeps the character, a pointer to an empty optional deletes it, and a pointer
    // to a text replaces it. The pointers lead into `translation`, which must not change during
    // the call.
    std::array<const std::optional<std::string>*, 256> table{};
    ByteSet mapped;
    for (const auto& [from, to] : translation) {
        // char may be signed: without the cast, bytes from 128 up could become negative indexes.
        table[static_cast<unsigned char>(from)] = &to;
        mapped.insert(from);
    }
    return with_transformed_texts(gene, [&](std::string_view text) -> std::optional<std::string> {
        const std::size_t first = mapped.find_in(text);
        if (first == std::string_view::npos) return std::nullopt;
        // With the space deleted and U mapped to "T", "AC GU" starts as "AC", drops the space,
        // then gains G and T. Inserted text is not translated again.
        std::string out(text.substr(0, first));
        out.reserve(text.size());
        for (char c : text.substr(first)) {
            const auto* to = table[static_cast<unsigned char>(c)];
            if (!to)
                out += c;
            else if (*to)
                out += **to;
        }
        return out;
    });
}

std::optional<GeneSeries> OpTranslateMissing::call(const GeneSeries& gene) {
    return unify(gene, get("missing"), "missing", &GeneSeries::missing);
}

std::optional<GeneSeries> OpTranslateGap::call(const GeneSeries& gene) {
    return unify(gene, get("gap"), "gap", &GeneSeries::gap);
}

std::optional<GeneSeries> OpSequenceCase::call(const GeneSeries& gene) {
    const auto text_case = get("case").as<TextCase>();
    if (text_case == TextCase::Unchanged) return gene;
    // The ASCII letters that the change would alter. For Upper, "AC-N" has none between a and z
    // and is kept.
    const char low = text_case == TextCase::Upper ? 'a' : 'A';
    const char high = text_case == TextCase::Upper ? 'z' : 'Z';
    return with_transformed_texts(gene, [&](std::string_view text) -> std::optional<std::string> {
        for (char c : text)
            if (c >= low && c <= high) return apply(text_case, text);
        return std::nullopt;
    });
}

std::optional<GeneSeries> OpSpreadsheetCompatibility::call(const GeneSeries& gene) {
    return with_transformed_texts(gene, [](std::string_view text) -> std::optional<std::string> {
        // front() needs a character, hence the empty test first. "--AC" becomes "N-AC".
        if (text.empty() || text.front() != '-') return std::nullopt;
        std::string out(text);
        out.front() = 'N';
        return out;
    });
}

std::optional<GeneSeries> OpReverseComplement::call(const GeneSeries& gene) {
    GeneSeries copy = gene.copy();
    copy.series = reverse_complemented(gene.column());
    return copy;
}

}  // namespace loomset
