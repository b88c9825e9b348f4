/*
 * Turns the words of the command line into typed arguments and a setting's text into the value a
 * writer's field takes, and makes the texts that describe both. parse_arguments sorts the words
 * into options and five positional ones, and a word it can't use ends in a UsageError. Settings
 * stay plain KEY and VALUE text at that stage, because typing them needs the writer's field;
 * parse_value does it later. The table in formats() feeds both parse_format and writers(), so a
 * format added there can be named at once, and is offered in the containers that have a registered
 * factory.
 */
#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "library/writers/writer_registry.h"

namespace loomset::convert_cli {

namespace {

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for the
// negative values a plain char can hold.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The texts a listed value answers to: its shown text, its text form, an enumeration
// member's name and description.
std::vector<std::string> names_of(const FieldList& list, const Value& value) {
    std::vector<std::string> names{list.text_of(value), value.str()};
    if (value.kind() == Value::Kind::Enum) {
        names.push_back(value.as_enum().name);
        names.push_back(value.as_enum().text);
    }
    return names;
}

// The listed value `text` names: spelled exactly, or else in another letter case when
// that leaves only one candidate ("upper" for Upper; but "n" is the padding "n", not "N").
std::optional<Value> listed_value(const FieldList& list, const std::string& text) {
    std::optional<Value> folded;
    bool ambiguous = false;
    for (const auto& value : list.values()) {
        bool folded_match = false;
        for (const auto& name : names_of(list, value)) {
            // An exact spelling wins at once, even when an earlier value already matched in
            // another case, so the order of the list doesn't matter.
            if (name == text) return value;
            folded_match = folded_match || lower(name) == lower(text);
        }
        if (!folded_match) continue;
        // Only a second, different value makes the text ambiguous; the same value listed twice
        // does not. With "Ab" and "aB" listed, "ab" matches both and yields nothing, while "aB"
        // has already returned above.
        ambiguous = ambiguous || (folded && !(*folded == value));
        folded = value;
    }
    if (ambiguous) return std::nullopt;
    return folded;
}

}  // namespace

const std::vector<std::pair<std::string, FileFormat>>& formats() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The names must be in lower case: parse_format lowers only the user's text before comparing.
    static const std::vector<std::pair<std::string, FileFormat>> all = {
        {"fasta", FileFormat::Fasta},   {"phylip", FileFormat::Phylip},
        {"ali", FileFormat::Ali},       {"nexus", FileFormat::Nexus},
        {"tab", FileFormat::Tab},       {"partitionfinder", FileFormat::PartitionFinder},
        {"iqtree", FileFormat::IQTree},
    };
    return all;
}

std::vector<OfferedWriter> writers() {
    std::vector<OfferedWriter> all;
    for (const auto& [name, format] : formats()) {
        // The order matters to the help text, which shows each format with the first container
        // found here.
        for (FileType type : {FileType::File, FileType::Directory, FileType::ZipArchive}) {
            // Not every format comes in every container.
            if (const WriterFactory* factory = find_factory(writer_registry(), type, format))
                all.push_back({name, format, type, (*factory)()});
        }
    }
    return all;
}

std::optional<FileType> parse_type(const std::string& text) {
    std::string t = lower(text);
    if (t == "file") return FileType::File;
    if (t == "directory") return FileType::Directory;
    if (t == "zip") return FileType::ZipArchive;
    return std::nullopt;
}

std::optional<FileFormat> parse_format(const std::string& text) {
    std::string t = lower(text);
    for (const auto& [name, format] : formats())
        if (name == t) return format;
    return std::nullopt;
}

Arguments parse_arguments(const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--set" || arg.rfind("--set=", 0) == 0) {
            std::string setting;
            if (arg == "--set") {
                // The next word is taken whatever it looks like: in "--set --help" the setting is
                // "--help", which then fails for want of an "=".
                if (++i == args.size()) throw UsageError{"--set needs KEY=VALUE"};
                setting = args[i];
            } else {
                // Skips the six characters of "--set=".
                setting = arg.substr(6);
            }
            // Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". "a=" gives an
            // empty value, which is allowed; an empty key is not.
            auto eq = setting.find('=');
            if (eq == std::string::npos || eq == 0)
                throw UsageError{"--set needs KEY=VALUE, not '" + setting + "'"};
            parsed.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone "-" and an empty word don't come here; they count as positional.
            throw UsageError{"unknown option '" + arg + "'"};
        } else {
            positional.push_back(arg);
        }
    }
    // Checked before the count, so that --help works without the five words. An unknown option or
    // a malformed --set still throws, on either side of it.
    if (parsed.help) return parsed;
    if (positional.size() != 5)
        throw UsageError{"expected SOURCE DEST NAME TYPE FORMAT, got " + std::to_string(positional.size()) +
                         " arguments"};
    parsed.source = positional[0];
    parsed.dest = positional[1];
    parsed.name = positional[2];
    auto type = parse_type(positional[3]);
    if (!type) throw UsageError{"unknown TYPE '" + positional[3] + "' (file, directory or zip)"};
    auto format = parse_format(positional[4]);
    if (!format) throw UsageError{"unknown FORMAT '" + positional[4] + "'"};
    parsed.type = *type;
    parsed.format = *format;
    // NAME has to stay a single path component below DEST.
    if (parsed.name.empty() || parsed.name.find('/') != std::string::npos || parsed.name == "." ||
        parsed.name == "..")
        throw UsageError{"NAME must be a plain file name, not '" + parsed.name + "'"};
    return parsed;
}

Value parse_value(const Field& field, const std::string& text) {
    const FieldList& list = field.list();
    // Listed values come first. A text that names none of them, or more than one, goes on to the
    // conversion by type.
    if (!list.empty())
        if (auto value = listed_value(list, text)) return *value;
    if (!field.type()) return Value(text);
    switch (field.type()->kind()) {
        case Value::Kind::Bool: {
            std::string t = lower(text);
            if (t == "yes" || t == "true" || t == "on" || t == "1") return Value(true);
            if (t == "no" || t == "false" || t == "off" || t == "0") return Value(false);
            return Value(text);  // refused by the field's type check, with its message
        }
        case Value::Kind::Int: {
            std::int64_t number = 0;
            // The whole text must be used up: "12" becomes 12, but "12x" stops at the "x" and
            // stays text. So does a number too large for 64 bits, or one with a leading "+" or
            // space.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error == std::errc() && end == text.data() + text.size()) return Value(number);
            return Value(text);
        }
        case Value::Kind::Real: {
            char* end = nullptr;
            double number = std::strtod(text.c_str(), &end);
            // For an empty text strtod stops where it began, which is also the end, so without the
            // first test "" would become 0.
            if (!text.empty() && end == text.c_str() + text.size()) return Value(number);
            return Value(text);
        }
        default:
            return Value(text);
    }
}

std::string accepted_values(const Field& field) {
    const FieldList& list = field.list();
    if (!list.empty()) {
        std::string out = "one of:";
        for (const auto& value : list.values()) {
            std::string shown = list.text_of(value);
            // An enumeration member is listed by its name, followed by its shown text in brackets
            // where the two differ.
            out += " " + (value.kind() == Value::Kind::Enum ? value.as_enum().name : shown);
            if (value.kind() == Value::Kind::Enum && shown != value.as_enum().name) out += " (" + shown + ")";
        }
        return out;
    }
    if (!field.type()) return "any text";
    switch (field.type()->kind()) {
        case Value::Kind::Bool:
            return "yes or no";
        case Value::Kind::Int:
            return "a whole number";
        case Value::Kind::Real:
            return "a number";
        default:
            return "any text";
    }
}

std::string usage() {
    return "usage: loomset-convert SOURCE DEST NAME TYPE FORMAT [--set KEY=VALUE]...\n"
           "       loomset-convert --help\n";
}

}  // namespace loomset::convert_cli
