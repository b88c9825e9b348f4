/*
 * Settles, reverses and pads reading frames. Detection changes only the frame number, while the
 * other two rewrite the column as well, and there number and sequences must change together to
 * describe the same codons. Padding keeps the sign of the frame, so turning a gene forward is left
 * to the reversing operator.
 */
#include "library/operators/frames.h"

#include "library/codons/frame_decision.h"
#include "library/operators/operator_values.h"
#include "library/operators/sequences.h"

namespace loomset {

std::optional<GeneSeries> OpDetectReadingFrame::call(const GeneSeries& gene) {
    const Series& column = gene.column();
    // Views, so the sequences are not copied; an absent row keeps its place as an empty optional.
    std::vector<std::optional<std::string_view>> texts;
    texts.reserve(column.size());
    for (std::size_t row = 0; row < column.size(); ++row)
        texts.push_back(column.sequence(row));
    const ReadingFrame frame = final_column_reading_frame(texts, gene.name(), GeneticCode(gene.genetic_code),
                                                          reading_frame_from_int(gene.reading_frame));
    if (value(frame) == gene.reading_frame) return gene;
    GeneSeries copy = gene.copy();
    copy.reading_frame = value(frame);
    return copy;
}

std::optional<GeneSeries> OpReverseNegativeReadingFrames::call(const GeneSeries& gene) {
    if (gene.reading_frame >= 0) return gene;
    GeneSeries copy = gene.copy();
    copy.reading_frame = -gene.reading_frame;
    copy.series = reverse_complemented(gene.column());
    return copy;
}

OpPadReadingFrames::OpPadReadingFrames(const Args& args) {
    update(args);
    optional_char_param(get("padding"), "padding");
}

std::optional<GeneSeries> OpPadReadingFrames::call(const GeneSeries& gene) {
    const int frame = value(reading_frame_from_int(gene.reading_frame));
    // Past this line the frame is ±2 or ±3, so a gene without missing characters is refused only
    // if it really needs padding.
    if (frame == 0 || frame == 1 || frame == -1) return gene;
    char pad = 0;
    if (auto padding = optional_char_param(get("padding"), "padding")) {
        pad = *padding;
    } else if (gene.missing.find('?') != std::string::npos) {
        pad = '?';
    } else if (!gene.missing.empty()) {
        pad = gene.missing.front();
    } else {
        throw ValueError("gene " + quote(gene.name()) +
                         " has no missing character to pad its reading frame with");
    }
    const int magnitude = frame < 0 ? -frame : frame;
    const std::string run(magnitude == 2 ? 2 : 1, pad);
    const bool in_front = frame > 0;
    GeneSeries copy = gene.copy();
    copy.series = gene.column().transform([&](std::string_view text) -> std::optional<std::string> {
        std::string out;
        out.reserve(text.size() + run.size());
        if (in_front) out += run;
        out += text;
        if (!in_front) out += run;
        return out;
    });
    copy.reading_frame = frame > 0 ? 1 : -1;
    return copy;
}

}  // namespace loomset
