#pragma once
// The small summary tables of the statistics: a named key column, named value columns,
// rows in a fixed order. Values are whole numbers, real numbers or texts; rounding for
// display belongs to whoever shows them.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace loomset {

using StatValue = std::variant<std::int64_t, double, std::string>;

struct StatsTable {
    std::string key_name;
    std::vector<std::string> columns;
    std::vector<std::string> keys;
    std::vector<std::vector<StatValue>> rows;  // one per key, one value per column

    std::size_t size() const { return keys.size(); }
    // The value of a row (by key) and column (by name); InternalError when missing.
    const StatValue& at(const std::string& key, const std::string& column) const;
};

}  // namespace loomset
