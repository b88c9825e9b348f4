/*
 * Pins the fixed facts of ReadingFrame: the integer behind a frame, the three texts made from it
 * and the way back from integer to frame. One table drives the main test, so number, name, label
 * and long text of a frame are checked together, and the trace names the row that fails.
 */
#include "library/codons/reading_frame.h"

#include <gtest/gtest.h>

#include "library/util/error.h"

namespace loomset {
namespace {

TEST(ReadingFrame, LabelsTextsAndValues) {
    struct Case {
        ReadingFrame frame;
        int value;
        const char* name;
        const char* label;
        const char* text_form;
    };
    const Case cases[] = {
        {ReadingFrame::Unknown, 0, "Unknown", "+0", "+0 (unknown)"},
        {ReadingFrame::P1, 1, "P1", "+1", "+1 (starts with 1st codon position)"},
        {ReadingFrame::P2, 2, "P2", "+2", "+2 (starts with 3rd codon position)"},
        {ReadingFrame::P3, 3, "P3", "+3", "+3 (starts with 2nd codon position)"},
        {ReadingFrame::N1, -1, "N1", "-1", "-1 (reverse complement of +1)"},
        {ReadingFrame::N2, -2, "N2", "-2", "-2 (reverse complement of +2)"},
        {ReadingFrame::N3, -3, "N3", "-3", "-3 (reverse complement of +3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(value(c.frame), c.value);
        EXPECT_EQ(member_name(c.frame), c.name);
        EXPECT_EQ(label(c.frame), c.label);
        EXPECT_EQ(text_form(c.frame), c.text_form);
        EXPECT_EQ(reading_frame_from_int(c.value), c.frame);
    }
}

TEST(ReadingFrame, FromIntRefusesOtherValues) {
    // The last value is the lowest int, written as a subtraction because 2147483648 does not fit
    // an int; negating that value would overflow.
    for (int v : {4, -4, 100, -2147483647 - 1}) {
        EXPECT_THROW(reading_frame_from_int(v), ValueError) << v;
    }
}

TEST(ReadingFrame, DefaultIsUnknown) {
    EXPECT_EQ(ReadingFrame{}, ReadingFrame::Unknown);
}

}  // namespace
}  // namespace loomset
