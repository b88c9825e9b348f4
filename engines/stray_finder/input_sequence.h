#pragma once
// The named alignment handed to the outlier detection.

#include <string>
#include <vector>

namespace loomset::engines::stray_finder {

struct InputRecord {
    std::string name;      // the sample key as text
    std::string sequence;  // the aligned sequence text
};

struct InputSequence {
    std::string name;  // the marker name
    std::vector<InputRecord> records;
};

}  // namespace loomset::engines::stray_finder
