/*
 * Turns an export's result into rich text for the user and reduces its validation to a few counts.
 * Names go through html_escape before they join the markup; target_name returns plain text, so its
 * caller escapes it.
 */
#include "gui/model/done_report.h"

namespace loomset::gui::model {

namespace {

// The page shows rich text: names are the user's and may hold any character.
std::string html_escape(const std::string& text) {
    // Each input character is looked at once, so the ampersand of an entity just written is not
    // escaped again: "a<b" becomes "a&lt;b". The reserved size is only a lower bound.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string counted(int count, const char* noun) {
    return std::to_string(count) + " " + noun + (count > 1 ? "s" : "");
}

}  // namespace

std::string target_name(const std::filesystem::path& target) {
    // A folder chosen with a trailing separator has an empty last component.
    auto name = target.filename();
    // For "/data/out/" the parent path is "/data/out", whose last component is "out".
    if (name.empty()) name = target.parent_path().filename();
    return name.string();
}

std::string export_confirmation(const ExportResult& result) {
    std::string what = counted(result.seqs, "marker");
    if (result.trees != 0) what += " and " + counted(result.trees, "tree");
    return "<b>Successfully exported " + what + " to &quot;" + html_escape(target_name(result.target)) +
           "&quot;</b>";
}

std::string export_dropped(const ExportResult& result) {
    if (result.dropped.empty()) return {};
    std::string list;
    // The list is still empty at the first name, which therefore gets no separator in front.
    for (const auto& name : result.dropped)
        list += (list.empty() ? "" : ", ") + html_escape(name);
    return "Not exported (no sequence data left): " + list;
}

ValidationCounts counts_of(const Validation& validation) {
    ValidationCounts counts;
    // beyond_info counts a subset of these records, so it cannot exceed them.
    counts.records = static_cast<int>(validation.log.size());
    for (const auto& record : validation.log)
        if (record.type != RecordFlag::Info) ++counts.beyond_info;
    counts.report = validation.report.has_value();
    return counts;
}

}  // namespace loomset::gui::model
