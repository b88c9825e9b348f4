/*
 * Builds fixed input for the record tests: a table of two taxa by three columns, and a record
 * whose data and description may be left out.
 */
#pragma once
// Small records of every kind of data, for the views' tests.

#include <memory>
#include <string>

#include "gui/model/records.h"

namespace loomset::testing {

inline StatsTable perSampleTable() {
    StatsTable table;
    table.key_name = "taxon name";
    table.columns = {"Number of markers", "Missing nucleotides (%)", "Note"};
    table.keys = {"Homo sapiens", "Mus musculus"};
    // The real numbers need rounding to two decimals, while "2.5" is text and must be shown
    // unchanged.
    table.rows = {{std::int64_t{12}, 3.14159, std::string("complete")},
                  {std::int64_t{7}, 50.0071, std::string("2.5")}};
    return table;
}

inline gui::model::Record recordOf(gui::model::RecordFlag flag, std::string title,
                                   std::shared_ptr<const gui::model::RecordData> data = nullptr,
                                   std::string description = {}) {
    return {flag, std::move(title), std::move(description), std::move(data)};
}

}  // namespace loomset::testing
