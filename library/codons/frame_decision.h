#pragma once
// The reading frame of a whole marker column, decided from the stop codons of its sequences,
// with the last codons as tie-breaker. There is no preference between frames: a tie that the
// last codons do not break is an error.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/codons/genetic_code.h"
#include "library/codons/reading_combinations.h"
#include "library/codons/reading_frame.h"
#include "library/util/error.h"

namespace loomset {

// A frame as the error messages show it: its member name and its label, "N2 (-2)".
std::string frame_repr(ReadingFrame frame);
// A set of frames the same way, in the order +1, +2, +3, -1, -2, -3: "{P1 (+1), N2 (-2)}";
// "{}" when empty.
std::string frames_repr(const std::vector<ReadingFrame>& frames);

// Base of the three decision failures; carries the gene's name.
class ReadingFrameError : public Error {
public:
    ReadingFrameError(std::string name, const std::string& message)
        : Error(message), name_(std::move(name)) {}
    const char* kind() const noexcept override { return "ReadingFrameError"; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class NoReadingFrames : public ReadingFrameError {
public:
    explicit NoReadingFrames(std::string name);
    const char* kind() const noexcept override { return "NoReadingFrames"; }
};

class BadReadingFrame : public ReadingFrameError {
public:
    BadReadingFrame(std::string name, ReadingFrame reading_frame);
    const char* kind() const noexcept override { return "BadReadingFrame"; }
    ReadingFrame reading_frame() const { return reading_frame_; }

private:
    ReadingFrame reading_frame_;
};

class AmbiguousReadingFrame : public ReadingFrameError {
public:
    AmbiguousReadingFrame(std::string name, std::vector<ReadingFrame> reading_frame_set);
    const char* kind() const noexcept override { return "AmbiguousReadingFrame"; }
    const std::vector<ReadingFrame>& reading_frame_set() const { return reading_frame_set_; }

private:
    std::vector<ReadingFrame> reading_frame_set_;
};

// The decided frame of the column of gene `name`, under `code` (Unknown: any table). A given
// `frame` is checked against the possible frames instead of being searched for.
ReadingFrame final_column_reading_frame(SequenceColumn column, std::string_view name,
                                        GeneticCode code = GeneticCode::Unknown,
                                        ReadingFrame frame = ReadingFrame::Unknown);
ReadingFrame final_column_reading_frame(SequenceViewColumn column, std::string_view name,
                                        GeneticCode code = GeneticCode::Unknown,
                                        ReadingFrame frame = ReadingFrame::Unknown);

}  // namespace loomset
