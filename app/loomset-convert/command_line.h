#pragma once
// Arguments of loomset-convert and the text forms of writer parameters.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/files/file_types.h"
#include "library/model/field.h"
#include "library/writers/file_writer.h"

namespace loomset::convert_cli {

struct Arguments {
    std::string source;
    std::string dest;
    std::string name;
    FileType type = FileType::File;
    FileFormat format = FileFormat::Fasta;
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
    bool help = false;
};

// A usage error: the message says what is wrong; the program exits with 2.
struct UsageError {
    std::string message;
};

// Parses argv[1..]; throws UsageError.
Arguments parse_arguments(const std::vector<std::string>& args);

std::optional<FileType> parse_type(const std::string& text);
std::optional<FileFormat> parse_format(const std::string& text);
// The formats the command offers, in the order --help lists them.
const std::vector<std::pair<std::string, FileFormat>>& formats();

// A writer the command offers: the format's name as formats() spells it, the container, and
// a fresh writer with its construction values.
struct OfferedWriter {
    std::string name;
    FileFormat format;
    FileType type;
    std::unique_ptr<FileWriter> writer;
};
// One for every registered (format, container) pair: formats in the order of formats(), for
// each the containers file, directory, zip.
std::vector<OfferedWriter> writers();

// The value `text` stands for in `field`: one of its listed values named by its text (in
// any letter case where that names only one of them), else by the field's declared type.
// Validation is left to the field.
Value parse_value(const Field& field, const std::string& text);
// "yes/no", "whole number", "one of: ...": what a field accepts, for --help.
std::string accepted_values(const Field& field);

std::string usage();

}  // namespace loomset::convert_cli
