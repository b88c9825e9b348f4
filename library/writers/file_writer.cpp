/*
 * Takes a stream of genes through the writer's filters and hands the result to write_filtered with
 * a staged path. Genes are pulled one at a time through wrapped streams, so the count of genes
 * read and the list of padded markers fill up only while something pulls. That is why the count is
 * read after a first pull and the padding warning is printed after the write has ended.
 */
#include "library/writers/file_writer.h"

#include <utility>

#include "library/formats/format_error.h"
#include "library/model/text_enums.h"
#include "library/operators/operators.h"
#include "library/util/output.h"
#include "library/writers/staged_output.h"

namespace loomset {

FileWriter::FileWriter() {
    filters.push_back(own_filter());
}

FileWriter::Filter FileWriter::own_filter() {
    // The closure holds this writer's address: it must not outlive the writer, and if copied into
    // another writer's filters it would still read this one's options.
    return [this](GeneStream stream) { return filter(std::move(stream)); };
}

GeneStream FileWriter::apply_filters(GeneStream stream) const {
    // Each filter receives what the one before it returned; the writer's own comes first unless
    // the list was changed after construction.
    for (const auto& entry : filters)
        stream = entry(std::move(stream));
    return stream;
}

GeneStream FileWriter::filter(GeneStream stream) const {
    // Order matters, as each step sees the result of the one before: validity is checked on the
    // untranslated data, and the case step also meets the characters the translations put in. An
    // empty option adds no step.
    stream = stream.pipe(OpCheckValid());
    if (!text("translate_missing").empty())
        stream = stream.pipe(OpTranslateMissing(text("translate_missing")));
    if (!text("translate_gap").empty()) stream = stream.pipe(OpTranslateGap(text("translate_gap")));
    auto text_case = get("case").as<TextCase>();
    if (text_case != TextCase::Unchanged) stream = stream.pipe(OpSequenceCase(text_case));
    if (flag("sanitize")) stream = stream.pipe(OpSanitizeGeneNames()).pipe(OpSanitizeSpeciesNames());
    return stream;
}

namespace {

// The stream with every gene it hands out counted in `count`.
GeneStream counted(GeneStream stream, std::shared_ptr<std::size_t> count) {
    auto info = stream.info();
    auto source = std::make_shared<GeneStream>(std::move(stream));
    return GeneStream(
        [source, count]() {
            auto gene = source->next();
            if (gene) ++*count;
            return gene;
        },
        std::move(info));
}

// The filtered stream, refused before anything is written when it holds no gene: an empty
// file reported as success would hide that nothing was read or everything left out.
GeneStream with_a_marker(GeneStream filtered, const std::size_t& given, const std::filesystem::path& path) {
    // This pull must come before `given` is read, since the count rises only as genes are drawn
    // through the filters. If three genes go in and none comes out, `given` is 3 and the second
    // message applies; with an empty source it is 0.
    auto first = filtered.next();
    if (!first) {
        throw_format_error(path, given == 0 ? "the dataset holds no marker, so there is nothing to write"
                                            : "every marker was left out (all its sequences are empty or "
                                              "missing), so there is nothing to write");
    }
    auto info = filtered.info();
    auto state = std::make_shared<std::pair<std::optional<GeneSeries>, GeneStream>>(std::move(first),
                                                                                    std::move(filtered));
    return GeneStream(
        [state]() -> std::optional<GeneSeries> {
            // The gene pulled for the test is handed out first, and the exchange empties its slot
            // so that it appears once.
            if (state->first) return std::exchange(state->first, std::nullopt);
            return state->second.next();
        },
        std::move(info));
}

}  // namespace

void FileWriter::operator()(GeneStream stream, const std::filesystem::path& path) {
    // The list outlives a call, so without this a second write would repeat the first one's
    // markers in its warning.
    padded_->clear();
    StagedOutput output(path, type());
    output.run([&](const std::filesystem::path& staged) {
        auto given = std::make_shared<std::size_t>(0);
        GeneStream filtered = apply_filters(counted(std::move(stream), given));
        if (require_markers) filtered = with_a_marker(std::move(filtered), *given, staged);
        write_filtered(std::move(filtered), staged);
    });
    // Padding changes the data silently otherwise: a marker of unequal lengths may be
    // unaligned.
    if (!padded_->empty()) print(padding_warning(*padded_));
}

std::string padding_warning(const std::vector<std::string>& markers) {
    std::string text = "Warning: sequences of different lengths were padded to equal length in marker";
    // Completes the word "marker": two names A and B give "in markers: A, B".
    text += markers.size() == 1 ? ": " : "s: ";
    for (std::size_t i = 0; i < markers.size(); ++i)
        text += (i > 0 ? ", " : "") + markers[i];
    return text;
}

GeneStream FileWriter::noting_padding(GeneStream stream) const {
    if (text("padding").empty()) return stream;
    // The gene passes through unchanged; only its name is noted. Absent and empty sequences are
    // skipped, so lengths 0, 12, 12, 9 set `length` to 12 and stop at the 9. The closure shares
    // the list itself and does not depend on the writer's address.
    return stream.pipe(OpApplyToGene([padded = padded_](const GeneSeries& gene) -> std::optional<GeneSeries> {
        std::size_t length = 0;
        for (const auto& sequence : gene.column().sequences()) {
            if (!sequence || sequence->empty()) continue;
            if (length != 0 && sequence->size() != length) {
                // A marker with nothing but missing data and gaps is left out, not padded.
                if (OpDropIfAllEmpty().call(gene)) padded->push_back(gene.name());
                break;
            }
            length = sequence->size();
        }
        return gene;
    }));
}

void FileWriter::set_construction_values(std::string_view missing, std::string_view gap,
                                         std::string_view padding_value) {
    set("translate_missing", missing);
    set("translate_gap", gap);
    set("padding", padding_value);
}

GeneStream FileWriter::adjust_reading_frames(GeneStream stream) const {
    // The missing-data character wins over the padding one: "?" and "-" give "?". If both are
    // empty, an empty pad is passed on. Reversal comes first, so padding works on the sequences
    // and frames it leaves.
    std::string pad = text("translate_missing");
    if (pad.empty()) pad = text("padding");
    return stream.pipe(OpReverseNegativeReadingFrames()).pipe(OpPadReadingFrames(pad));
}

}  // namespace loomset
