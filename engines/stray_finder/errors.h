#pragma once
// Error kinds of the outlier detection.

#include "library/util/error.h"

namespace loomset::engines::stray_finder {

// Raised when the gap cut-off leaves no alignment column to compare.
class AllColumnsRemovedAsGaps : public Error {
public:
    AllColumnsRemovedAsGaps()
        : Error(
              "All columns were removed as gaps. Choose a larger value for --gap_percent_cut to continue.") {}
    const char* kind() const noexcept override { return "AllColumnsRemovedAsGaps"; }
};

}  // namespace loomset::engines::stray_finder
