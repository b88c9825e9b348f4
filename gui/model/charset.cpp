/*
 * Guards the missing share against 0/0: 50 missing of 200 characters give 0.25, an empty marker
 * 0.0.
 */
#include "gui/model/charset.h"

namespace loomset::gui::model {

double missing_fraction(std::int64_t characters, std::int64_t characters_missing) {
    if (characters == 0) return 0.0;
    return static_cast<double>(characters_missing) / static_cast<double>(characters);
}

}  // namespace loomset::gui::model
