#pragma once
// Renaming samples across every marker (one sample spelled two ways in two files, or a
// spreadsheet of voucher-to-species names), and the sample names that look like one sample
// spelled two ways. The renames are kept in the model and applied when the dataset is written.

#include <string>
#include <string_view>
#include <vector>

#include "gui/model/concatenation.h"
#include "library/stats/similar_names.h"
#include "library/util/error.h"

namespace loomset::gui::model {

// A rename that names no loaded sample, or would give one marker two samples of one name.
class InvalidSampleRename : public Error {
public:
    using Error::Error;
    const char* kind() const noexcept override { return "InvalidSampleRename"; }
};

// The name `name` (as read) is exported under.
const std::string& exported_sample_name(const SampleRenames& renames, const std::string& name);

// The exported names of the samples of the markers not deleted that may be one sample spelled
// two ways.
std::vector<SimilarNameGroup> similar_samples(const Concatenation& data);
// The same for the model as a load leaves it: `ready` added (in reverse, the order in which
// a load reads its queue), each replacing a loaded file of its path. Run by the load's worker.
std::vector<SimilarNameGroup> similar_samples(const Concatenation& data, const std::vector<File>& ready);

// Renames the sample `from` (a name as read, or the name a sample is exported under) to `to`
// in every marker; `to` equal to a name as read takes its rename back. Nothing changes when it
// throws.
void rename_sample(Concatenation& data, const std::string& from, const std::string& to);

struct RenameLine {
    int line = 0;  // from 1
    std::string from;
    std::string to;
};

// A two-column table, old name and new name, separated by a tab (or, in a line without one, a
// comma; a field may be in double quotes, as spreadsheets write them). Empty lines are skipped.
// InvalidSampleRename naming the line for any other number of fields or an empty field.
std::vector<RenameLine> parse_rename_table(std::string_view text);
// Every line of the table at once, or none: InvalidSampleRename naming the first line whose old
// name is no loaded sample, or whose rename gives a marker two samples of one name.
void rename_samples(Concatenation& data, const std::vector<RenameLine>& lines);

}  // namespace loomset::gui::model
