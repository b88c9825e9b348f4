/*
 * Turns the findings of an export into text files and orders them for display. Each kind of data
 * builds its whole text in memory and passes it to one shared routine that stages the write.
 * Tables and totals go through a common line builder that quotes fields, while the sample lists
 * and marker blocks are written as plain lines.
 */
#include "gui/model/records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "library/files/file_types.h"
#include "library/util/error.h"
#include "library/writers/staged_output.h"

namespace loomset::gui::model {

namespace fs = std::filesystem;

std::string_view flag_name(RecordFlag flag) {
    switch (flag) {
        case RecordFlag::Void:
            return "Void";
        case RecordFlag::Info:
            return "Info";
        case RecordFlag::Warn:
            return "Warn";
        case RecordFlag::Fail:
            return "Fail";
    }
    return "";
}

// Warn and Fail share a glyph, so only the flag name tells them apart.
std::string_view flag_glyph(RecordFlag flag) {
    switch (flag) {
        case RecordFlag::Void:
            return "➤";
        case RecordFlag::Info:
            return "✔";
        case RecordFlag::Warn:
        case RecordFlag::Fail:
            return "✘";
    }
    return "";
}

namespace {

// A field of a tab-separated line, quoted (quotes doubled) only when it holds a tab, a
// quotation mark or a line break.
std::string field(const std::string& text) {
    // For example, a"b becomes "a""b", while a name with spaces or commas stays unquoted.
    if (text.find_first_of("\t\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Whole numbers as they are, real numbers with one decimal.
std::string value_text(const StatValue& value) {
    // The stored type decides the form, not the value: a whole 12 gives 12, a real 12 gives 12.0,
    // and 12.34 gives 12.3. Text passes unchanged and is quoted later, when the line is built.
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    if (const auto* real = std::get_if<double>(&value)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", *real);
        return buffer;
    }
    return std::get<std::string>(value);
}

std::string line(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The tab goes before every field but the first, so an empty field still keeps its column.
        if (i) text += '\t';
        text += field(fields[i]);
    }
    return text + '\n';
}

// Writes `text` to `path`, beside it first: nothing half-written is ever left there.
void save_text(const fs::path& path, const std::string& text) {
    StagedOutput staged(path, FileType::File);
    staged.run([&](const fs::path& to) {
        // Binary mode keeps the line ends exactly as the text was built on every platform.
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so a late failure such as a full disk shows in the stream
        // state tested next. The exception leaves from inside the staged run. A stream can fail
        // without setting errno, and then EIO supplies the message.
        out.close();
        if (!out) throw OSError(std::string(std::strerror(errno ? errno : EIO)) + ": '" + to.string() + "'");
    });
}

constexpr const char* kRule = "-------------";  // 13 characters

}  // namespace

// Without a pattern the name is the kind's own file name. Only the last placeholder is filled:
// "a{}_{}" with "outliers.txt" gives "a{}_outliers.txt". A pattern without a placeholder is used
// as it stands.
void RecordData::name_from(const std::optional<std::string>& pattern) {
    const std::string name(file_name());
    if (!pattern) {
        export_name_ = name;
        return;
    }
    export_name_ = *pattern;
    if (auto at = export_name_.rfind("{}"); at != std::string::npos) export_name_.replace(at, 2, name);
}

RecordTotal::RecordTotal(Payload data, const std::optional<std::string>& pattern) : data(std::move(data)) {
    name_from(pattern);
}

void RecordTotal::export_to(const fs::path& path) const {
    std::string text;
    for (const auto& [label, value] : data)
        text += line({label, value_text(value)});
    save_text(path, text);
}

void RecordTable::export_to(const fs::path& path) const {
    std::vector<std::string> header{key_column()};
    header.insert(header.end(), data.columns.begin(), data.columns.end());
    std::string text = line(header);
    // Keys and rows are parallel lists: the key at an index labels the row at the same index, so
    // there must be a row for every key. Row widths are not compared with the header.
    for (std::size_t row = 0; row < data.keys.size(); ++row) {
        std::vector<std::string> fields{data.keys[row]};
        for (const auto& value : data.rows[row])
            fields.push_back(value_text(value));
        text += line(fields);
    }
    save_text(path, text);
}

RecordByTaxon::RecordByTaxon(StatsTable data, const std::optional<std::string>& pattern)
    : RecordTable(std::move(data)) {
    // The call belongs in this constructor, not in the base's: file_name() is virtual and still
    // pure while the base is being built. The same holds for the other kinds.
    name_from(pattern);
}

RecordByGene::RecordByGene(StatsTable data, const std::optional<std::string>& pattern)
    : RecordTable(std::move(data)) {
    name_from(pattern);
}

RecordByInput::RecordByInput(StatsTable data, const std::optional<std::string>& pattern)
    : RecordTable(std::move(data)) {
    name_from(pattern);
}

RecordPadded::RecordPadded(StatsTable data, const std::optional<std::string>& pattern)
    : RecordTable(std::move(data)) {
    name_from(pattern);
}

RecordSimilar::RecordSimilar(StatsTable data, const std::optional<std::string>& pattern)
    : RecordTable(std::move(data)) {
    name_from(pattern);
}

RecordDisjoint::RecordDisjoint(Payload data, const std::optional<std::string>& pattern)
    : data(std::move(data)) {
    name_from(pattern);
}

void RecordDisjoint::export_to(const fs::path& path) const {
    std::string text;
    for (std::size_t group = 0; group < data.size(); ++group) {
        text += "Group " + std::to_string(group + 1) + "\n" + kRule + "\n";
        // Names are written raw here, without the quoting that table fields get.
        for (const auto& sample : data[group])
            text += sample + "\n";
        text += "\n";
    }
    save_text(path, text);
}

RecordForeign::RecordForeign(Payload data, const std::optional<std::string>& pattern)
    : data(std::move(data)) {
    name_from(pattern);
}

void RecordForeign::export_to(const fs::path& path) const {
    std::string text;
    for (const auto& [first, second] : data)
        text += first + "\t" + second + "\n";
    save_text(path, text);
}

RecordOutliers::RecordOutliers(Payload data, const std::optional<std::string>& pattern)
    : data(std::move(data)) {
    name_from(pattern);
}

// An entry holds either a list of samples or a message, so whatever is not a list is read as text.
bool RecordOutliers::is_empty(const Entry& entry) {
    if (const auto* samples = std::get_if<std::vector<std::string>>(&entry)) return samples->empty();
    return std::get<std::string>(entry).empty();
}

void RecordOutliers::export_to(const fs::path& path) const {
    std::string text;
    // The payload is a map, so the blocks come out sorted by marker name, whatever order the tests
    // finished in.
    for (const auto& [marker, entry] : data) {
        if (is_empty(entry)) continue;
        text += marker + "\n" + kRule + "\n";
        if (const auto* samples = std::get_if<std::vector<std::string>>(&entry)) {
            for (const auto& sample : *samples)
                text += sample + "\n";
        } else {
            text += std::get<std::string>(entry) + "\n";
        }
        text += "\n";
    }
    save_text(path, text);
}

void RecordLog::append(std::optional<Record> record) {
    if (record) records_.push_back(std::move(*record));
}

std::vector<Record> RecordLog::sorted() const {
    std::vector<Record> out;
    // One pass per flag keeps the order of appending within each group: Info A, Fail B, Warn C,
    // Fail D come out as B, D, C, A. The records are copies, but they share their data with the
    // log's own.
    for (RecordFlag flag : {RecordFlag::Fail, RecordFlag::Warn, RecordFlag::Info})
        for (const auto& record : records_)
            if (record.type == flag) out.push_back(record);
    return out;
}

// The pointer refers into this report, so it must not outlive it. Keys match exactly, including
// case.
const Record* SummaryReport::at(std::string_view key) const {
    if (key == "total") return &total;
    if (key == "by_taxon") return &by_taxon;
    if (key == "by_gene") return &by_gene;
    if (key == "by_input") return &by_input;
    return nullptr;
}

}  // namespace loomset::gui::model
