#pragma once
// What the Done page says about a finished export: the confirmation line, the markers the
// writer left out, and when the validation's findings deserve a look.

#include <string>

#include <optional>

#include "gui/model/export_result.h"
#include "gui/model/records.h"

namespace loomset::gui::model {

// The confirmation line as rich text, all in bold: "Successfully exported 3 markers and 1 tree
// to "name"", where name is the last component of the target. Counts only the markers written.
std::string export_confirmation(const ExportResult& result);

// The markers the writer dropped, as rich text ("Not exported (no sequence data left): A, B"),
// or "" when it dropped none.
std::string export_dropped(const ExportResult& result);

// The last component of `target` ("out" for "/data/out/"), as UTF-8.
std::string target_name(const std::filesystem::path& target);

// What the export's validation found, as the page weighs it.
struct ValidationCounts {
    int records = 0;      // findings in the record log
    int beyond_info = 0;  // findings flagged anything but Info (possible problems, failures)
    bool report = false;  // summary reports were made
};

// What the export's validation gave: the summary report (none when not asked for) and the
// findings.
struct Validation {
    std::optional<SummaryReport> report;
    RecordLog log;
};
ValidationCounts counts_of(const Validation& validation);

// The validation block is shown when there is something to show in it.
inline bool validation_shown(const ValidationCounts& counts) {
    return counts.records > 0 || counts.report;
}
// Findings that merely confirm a test ran do not call for the warning box.
inline bool validation_warns(const ValidationCounts& counts) {
    return counts.beyond_info > 0;
}

}  // namespace loomset::gui::model
