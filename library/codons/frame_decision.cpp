/*
 * Settles on one reading frame for a column or throws the error that says why it cannot. Both
 * public overloads forward to the decide() template, which takes the combinations that survive the
 * stop-codon search and narrows them, by a requested frame or else by the last codons. The error
 * constructors word their messages with the frame formatting helpers.
 */
#include "library/codons/frame_decision.h"

#include <algorithm>

namespace loomset {

namespace {

std::string in_quotes(const std::string& name) {
    return "'" + name + "'";
}

template <typename Column>
ReadingFrame decide(const Column& column, std::string_view gene, GeneticCode code, ReadingFrame frame) {
    const std::string name(gene);
    const bool has_sequence =
        std::any_of(column.begin(), column.end(), [](const auto& e) { return e.has_value(); });
    // A column without sequences would rule nothing out, so it is reported as ambiguous with an
    // empty set, shown as "{}".
    if (!has_sequence) throw AmbiguousReadingFrame(name, {});

    auto combinations = column_reading_combinations(column, code);
    auto frames = frames_of(combinations);
    if (frames.empty()) throw NoReadingFrames(name);

    // A requested frame only has to survive the stop-codon search. The last codons are not
    // consulted for it, nor when a single frame is left.
    if (frame != ReadingFrame::Unknown) {
        if (std::find(frames.begin(), frames.end(), frame) != frames.end()) return frame;
        throw BadReadingFrame(name, frame);
    }
    if (frames.size() == 1) return frames.front();

    // This narrows the combinations in place, so the frames are worked out again. If P1 and N2 are
    // left and the sequences end in a stop codon only when read in P1, the result is P1.
    filter_by_last_codons(column, combinations);
    frames = frames_of(combinations);
    if (frames.empty()) throw NoReadingFrames(name);
    if (frames.size() > 1) throw AmbiguousReadingFrame(name, std::move(frames));
    return frames.front();
}

}  // namespace

std::string frame_repr(ReadingFrame frame) {
    return std::string(member_name(frame)) + " (" + std::string(label(frame)) + ")";
}

std::string frames_repr(const std::vector<ReadingFrame>& frames) {
    std::string out = "{";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) out += ", ";
        out += frame_repr(frames[i]);
    }
    return out + "}";
}

NoReadingFrames::NoReadingFrames(std::string name)
    : ReadingFrameError(name, "No possible reading frames exist for gene " + in_quotes(name)) {}

BadReadingFrame::BadReadingFrame(std::string name, ReadingFrame reading_frame)
    : ReadingFrameError(name, "Bad reading frame for gene " + in_quotes(name) +
                                  ": multiple stop codons detected for " + frame_repr(reading_frame)),
      reading_frame_(reading_frame) {}

// The base class is initialised before the member, so the message is built while the set is still
// whole and the move comes after it.
AmbiguousReadingFrame::AmbiguousReadingFrame(std::string name, std::vector<ReadingFrame> reading_frame_set)
    : ReadingFrameError(name, "Ambiguous reading frame for gene " + in_quotes(name) +
                                  ": possible values: " + frames_repr(reading_frame_set)),
      reading_frame_set_(std::move(reading_frame_set)) {}

ReadingFrame final_column_reading_frame(SequenceColumn column, std::string_view name, GeneticCode code,
                                        ReadingFrame frame) {
    return decide(column, name, code, frame);
}

ReadingFrame final_column_reading_frame(SequenceViewColumn column, std::string_view name, GeneticCode code,
                                        ReadingFrame frame) {
    return decide(column, name, code, frame);
}

}  // namespace loomset
