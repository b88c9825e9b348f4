#pragma once
// ReadingFrame: where a gene's codons start. In frame +k the first complete codon starts at the
// k-th character (1-based), so +2 begins with a 3rd codon position and +3 with a 2nd; frame -k
// means the reverse complement is in frame +k, its codons counted from the end as stored.

#include <array>
#include <string>
#include <string_view>

namespace loomset {

enum class ReadingFrame : int { Unknown = 0, P1 = 1, P2 = 2, P3 = 3, N1 = -1, N2 = -2, N3 = -3 };

struct ReadingFrameInfo {
    ReadingFrame frame;
    std::string_view name;
    std::string_view label;
    std::string_view text;
};

// Unknown first, then the six frames in the order they are offered and tested.
inline constexpr std::array<ReadingFrameInfo, 7> kReadingFrames{{
    {ReadingFrame::Unknown, "Unknown", "+0", "unknown"},
    {ReadingFrame::P1, "P1", "+1", "starts with 1st codon position"},
    {ReadingFrame::P2, "P2", "+2", "starts with 3rd codon position"},
    {ReadingFrame::P3, "P3", "+3", "starts with 2nd codon position"},
    {ReadingFrame::N1, "N1", "-1", "reverse complement of +1"},
    {ReadingFrame::N2, "N2", "-2", "reverse complement of +2"},
    {ReadingFrame::N3, "N3", "-3", "reverse complement of +3"},
}};

// The six determined frames: +1, +2, +3, -1, -2, -3.
inline constexpr std::array<ReadingFrame, 6> kSixFrames{ReadingFrame::P1, ReadingFrame::P2, ReadingFrame::P3,
                                                        ReadingFrame::N1, ReadingFrame::N2, ReadingFrame::N3};

constexpr int value(ReadingFrame frame) {
    return static_cast<int>(frame);
}

// Position of a frame in kReadingFrames (Unknown 0, +1..+3 at 1..3, -1..-3 at 4..6).
constexpr std::size_t frame_position(ReadingFrame frame) {
    const int v = value(frame);
    return static_cast<std::size_t>(v >= 0 ? v : 3 - v);
}

constexpr const ReadingFrameInfo& info(ReadingFrame frame) {
    return kReadingFrames[frame_position(frame)];
}

// The member's name: "P1", "N2", "Unknown".
constexpr std::string_view member_name(ReadingFrame frame) {
    return info(frame).name;
}
// The value with its sign: "+1" ... "-3", and "+0" for Unknown.
constexpr std::string_view label(ReadingFrame frame) {
    return info(frame).label;
}
constexpr std::string_view text(ReadingFrame frame) {
    return info(frame).text;
}
// The label and the text in parentheses: "+2 (starts with 3rd codon position)".
std::string text_form(ReadingFrame frame);

// The member with that value; throws ValueError for any other value.
ReadingFrame reading_frame_from_int(int value);

}  // namespace loomset
