/*
 * Writes all genes as one NEXUS file. The filter chain merges the key, joins the genes over all
 * samples and drops those empty throughout; the NEXUS module then does the layout from the
 * parameter values handed to it.
 */
#include "library/writers/nexus_writer.h"

#include "library/formats/nexus.h"
#include "library/model/gene_dataframe.h"
#include "library/model/text_enums.h"
#include "library/operators/operators.h"

namespace loomset {

GeneStream join_genes(GeneStream stream, std::string padding) {
    // Taken before the stream is moved into the state below.
    auto info = stream.info();
    struct State {
        std::optional<GeneStream> source;
        std::optional<GeneStream> joined;
    };
    // Shared, so that copies of the function below draw from one source and one join.
    auto state = std::make_shared<State>();
    state->source = std::move(stream);
    return GeneStream(
        [state, padding = std::move(padding)]() -> std::optional<GeneSeries> {
            if (!state->joined) {
                // The first draw reads the whole source; later draws only hand out genes already
                // joined.
                state->joined = GeneDataFrame::from_stream(std::move(*state->source), padding).to_stream();
                state->source.reset();
            }
            return state->joined->next();
        },
        std::move(info));
}

NexusWriter::NexusWriter() {
    set("translate_missing", "?");
    set("translate_gap", "-");
}

std::shared_ptr<Group> NexusWriter::params() {
    return params_of({"case", "padding", "translate_missing", "translate_gap", "justification", "separator",
                      "include_full_markers_with_codons", "adjust_frames", "sanitize"});
}

GeneStream NexusWriter::filter(GeneStream stream) const {
    stream = FileWriter::filter(std::move(stream)).pipe(OpIndexMerge());
    // Padding is noted before the join, which would even out the lengths and hide it.
    stream = join_genes(noting_padding(std::move(stream)), text("padding")).pipe(OpDropIfAllEmpty());
    if (flag("adjust_frames")) stream = adjust_reading_frames(std::move(stream));
    return stream;
}

void NexusWriter::write_filtered(GeneStream stream, const std::filesystem::path& path) {
    nexus::stream_to_path(std::move(stream), path, get("justification").as<Justification>(),
                          text("separator"), flag("include_full_markers_with_codons"));
}

}  // namespace loomset
