/*
 * Joins a frame's table entries into display text, and turns range-checked integers into frames.
 */
#include "library/codons/reading_frame.h"

#include "library/util/error.h"

namespace loomset {

std::string text_form(ReadingFrame frame) {
    return std::string(label(frame)) + " (" + std::string(text(frame)) + ")";
}

ReadingFrame reading_frame_from_int(int value) {
    // The enumerators fill -3 to 3 without gaps, so 0 passes as Unknown and 4 throws.
    if (value < -3 || value > 3) throw ValueError(std::to_string(value) + " is not a valid ReadingFrame");
    return static_cast<ReadingFrame>(value);
}

}  // namespace loomset
