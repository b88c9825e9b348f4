/*
 * Finds a cell by two linear searches, whose positions then index the nested rows.
 */
#include "library/stats/stats_table.h"

#include <algorithm>

#include "library/util/error.h"

namespace loomset {

const StatValue& StatsTable::at(const std::string& key, const std::string& column) const {
    auto row = std::find(keys.begin(), keys.end(), key);
    auto col = std::find(columns.begin(), columns.end(), column);
    // Both positions are tested before indexing, as an end iterator would read out of range.
    if (row == keys.end() || col == columns.end())
        throw InternalError("no statistics value for '" + key + "', '" + column + "'");
    return rows[static_cast<std::size_t>(row - keys.begin())]
               [static_cast<std::size_t>(col - columns.begin())];
}

}  // namespace loomset
