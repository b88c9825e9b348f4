#include "library/writers/file_writer.h"

#include "library/model/text_enums.h"
#include "library/operators/operators.h"
#include "library/writers/staged_output.h"

namespace loomset {

FileWriter::FileWriter() {
    filters.push_back(own_filter());
}

FileWriter::Filter FileWriter::own_filter() {
    return [this](GeneStream stream) { return filter(std::move(stream)); };
}

GeneStream FileWriter::apply_filters(GeneStream stream) const {
    for (const auto& entry : filters)
        stream = entry(std::move(stream));
    return stream;
}

GeneStream FileWriter::filter(GeneStream stream) const {
    stream = stream.pipe(OpCheckValid());
    if (!text("translate_missing").empty())
        stream = stream.pipe(OpTranslateMissing(text("translate_missing")));
    if (!text("translate_gap").empty()) stream = stream.pipe(OpTranslateGap(text("translate_gap")));
    auto text_case = get("case").as<TextCase>();
    if (text_case != TextCase::Unchanged) stream = stream.pipe(OpSequenceCase(text_case));
    if (flag("sanitize")) stream = stream.pipe(OpSanitizeGeneNames()).pipe(OpSanitizeSpeciesNames());
    return stream;
}

void FileWriter::operator()(GeneStream stream, const std::filesystem::path& path) {
    StagedOutput output(path, type());
    output.run([&](const std::filesystem::path& staged) {
        write_filtered(apply_filters(std::move(stream)), staged);
    });
}

void FileWriter::set_construction_values(std::string_view missing, std::string_view gap,
                                         std::string_view padding_value) {
    set("translate_missing", missing);
    set("translate_gap", gap);
    set("padding", padding_value);
}

GeneStream FileWriter::adjust_reading_frames(GeneStream stream) const {
    std::string pad = text("translate_missing");
    if (pad.empty()) pad = text("padding");
    return stream.pipe(OpReverseNegativeReadingFrames()).pipe(OpPadReadingFrames(pad));
}

}  // namespace loomset
