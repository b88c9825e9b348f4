#include "gui/model/sample_renames.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace loomset::gui::model {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The samples of each kept marker of `files`, under their names as read.
std::vector<MarkerSamples> read_marker_samples(const std::vector<const File*>& files) {
    std::vector<MarkerSamples> out;
    for (const auto* file : files) {
        for (const auto& [name, charset] : file->charsets) {
            if (!charset->translation) continue;
            out.emplace_back(*charset->translation,
                             charset->samples ? charset->samples->iterate() : std::vector<std::string>{});
        }
    }
    return out;
}

std::vector<const File*> loaded_files(const Concatenation& data) {
    std::vector<const File*> files;
    for (const auto& [key, file] : data.files)
        files.push_back(file.get());
    return files;
}

std::vector<MarkerSamples> read_marker_samples(const Concatenation& data) {
    return read_marker_samples(loaded_files(data));
}

// The first marker in which `renames` would give two samples one name, as a message.
std::optional<std::string> clash(const std::vector<MarkerSamples>& markers, const SampleRenames& renames) {
    for (const auto& [marker, samples] : markers) {
        std::unordered_map<std::string, const std::string*> given;
        for (const auto& sample : samples) {
            const auto& name = exported_sample_name(renames, sample);
            auto [it, fresh] = given.emplace(name, &sample);
            if (!fresh)
                return "marker " + quoted(marker) + " would have two samples named " + quoted(name) + " (" +
                       quoted(*it->second) + " and " + quoted(sample) + ")";
        }
    }
    return std::nullopt;
}

// Every sample named `from` (as read, or as exported under `before`) renamed to `to` in
// `renames`; false when no loaded sample has that name. The lines of one table are all matched
// against the names before it, so that two lines may swap two names.
bool apply(SampleRenames& renames, const SampleRenames& before, const std::vector<std::string>& loaded,
           const std::string& from, const std::string& to) {
    bool found = false;
    for (const auto& sample : loaded) {
        if (sample != from && exported_sample_name(before, sample) != from) continue;
        found = true;
        if (to == sample)
            renames.erase(sample);
        else
            renames[sample] = to;
    }
    return found;
}

// A comma-separated line's fields; a field in double quotes may hold commas, and "" stands for
// one quotation mark.
std::vector<std::string> comma_fields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted_field = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted_field) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted_field = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            quoted_field = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// The groups of the kept markers of `files`. Only names whose spelling resembles another's are
// looked up in the markers, by their block in the shared set: a dataset without any such name
// costs one pass over its distinct names.
std::vector<SimilarNameGroup> similar_in(const std::vector<const File*>& files, const Concatenation& data) {
    std::vector<const DataGroup*> groups;
    for (const auto* file : files)
        if (file->samples) groups.push_back(file->samples.get());
    auto all = DataGroup::create(data.samples);
    all->merge(groups);
    // Exported name -> the names as read it stands for, in first-seen order.
    std::vector<std::string> names;
    std::unordered_map<std::string, std::vector<std::string>> reads;
    for (auto& sample : all->iterate()) {
        const auto& name = exported_sample_name(data.sample_renames, sample);
        auto [it, fresh] = reads.try_emplace(name);
        if (fresh) names.push_back(name);
        it->second.push_back(std::move(sample));
    }
    const auto candidates = similar_name_candidates(names);
    if (candidates.empty()) return {};
    std::vector<MarkerSamples> markers;
    for (const auto* file : files) {
        for (const auto& [name, charset] : file->charsets) {
            if (!charset->translation || !charset->samples) continue;
            std::vector<std::string> present;
            for (const auto& candidate : candidates) {
                const auto& read = reads.at(candidate);
                if (std::any_of(read.begin(), read.end(),
                                [&](const std::string& r) { return charset->samples->contains(r); }))
                    present.push_back(candidate);
            }
            markers.emplace_back(*charset->translation, std::move(present));
        }
    }
    return similar_sample_names(markers);
}

}  // namespace

const std::string& exported_sample_name(const SampleRenames& renames, const std::string& name) {
    auto it = renames.find(name);
    return it == renames.end() ? name : it->second;
}

std::vector<SimilarNameGroup> similar_samples(const Concatenation& data) {
    return similar_in(loaded_files(data), data);
}

std::vector<SimilarNameGroup> similar_samples(const Concatenation& data, const std::vector<File>& ready) {
    std::unordered_set<std::string> replaced;
    for (const auto& file : ready)
        replaced.insert(path_key(file.path));
    std::vector<const File*> files;
    for (const auto& [key, file] : data.files)
        if (!replaced.contains(key)) files.push_back(file.get());
    for (auto it = ready.rbegin(); it != ready.rend(); ++it)
        files.push_back(&*it);
    return similar_in(files, data);
}

void rename_sample(Concatenation& data, const std::string& from, const std::string& to) {
    rename_samples(data, {RenameLine{0, from, to}});
}

std::vector<RenameLine> parse_rename_table(std::string_view text) {
    std::vector<RenameLine> lines;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // A CR LF line end counts once.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        ++number;
        if (trimmed(line).empty()) continue;
        std::vector<std::string> fields;
        if (line.find('\t') != std::string_view::npos) {
            std::size_t start = 0;
            for (auto tab = line.find('\t');; tab = line.find('\t', start)) {
                fields.emplace_back(line.substr(start, tab - start));
                if (tab == std::string_view::npos) break;
                start = tab + 1;
            }
        } else {
            fields = comma_fields(line);
        }
        for (auto& field : fields)
            field = trimmed(field);
        if (fields.size() != 2 || fields[0].empty() || fields[1].empty())
            throw InvalidSampleRename("Line " + std::to_string(number) +
                                      ": expected two columns, the old name and the new name, separated by a "
                                      "tab or a comma");
        lines.push_back(RenameLine{number, std::move(fields[0]), std::move(fields[1])});
    }
    return lines;
}

void rename_samples(Concatenation& data, const std::vector<RenameLine>& lines) {
    const auto loaded = data.all_samples()->iterate();
    const auto markers = read_marker_samples(data);
    auto where = [](const RenameLine& line) {
        return line.line > 0 ? "Line " + std::to_string(line.line) + ": " : std::string();
    };
    SampleRenames renames = data.sample_renames;
    for (const auto& line : lines) {
        if (line.to.empty())
            throw InvalidSampleRename(where(line) + "the new name of " + quoted(line.from) + " is empty");
        if (!apply(renames, data.sample_renames, loaded, line.from, line.to))
            throw InvalidSampleRename(where(line) + quoted(line.from) + " names no loaded sample");
    }
    // Checked once for the whole table; only when it fails are the lines replayed one by one to
    // find the first that makes the clash.
    if (clash(markers, renames)) {
        SampleRenames partial = data.sample_renames;
        for (const auto& line : lines) {
            apply(partial, data.sample_renames, loaded, line.from, line.to);
            if (auto message = clash(markers, partial))
                throw InvalidSampleRename(where(line) + "renaming " + quoted(line.from) + " to " +
                                          quoted(line.to) + ", " + *message);
        }
    }
    data.sample_renames = std::move(renames);
}

}  // namespace loomset::gui::model
