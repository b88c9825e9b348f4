// loomset-convert: converts one dataset (a file, folder or zip archive in any supported
// layout) into another layout, from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "library/codons/genetic_code_tables.h"
#include "library/convert/convert.h"
#include "library/util/error.h"
#include "library/writers/file_writer.h"
#include "library/writers/writer_registry.h"

using namespace loomset;

namespace {

// The parameter list is read from freshly built writers, so the values printed are the ones a
// writer starts with when no --set is given.
void print_help() {
    std::cout << convert_cli::usage()
              << "\nConverts the dataset at SOURCE (recognised by its content: a FASTA, PHYLIP, ALI,\n"
                 "NEXUS or tab file, or a folder, zip or tar archive (also .tar.gz and the like) of\n"
                 "such files, in subfolders too; what holds no sequence data is skipped with a\n"
                 "warning) into DEST/NAME plus the extension of TYPE and FORMAT (not added again\n"
                 "when NAME already ends with it).\n\n"
                 "TYPE    file, directory or zip\n"
                 "FORMAT  fasta, phylip, ali, nexus, tab, partitionfinder or iqtree (any case)\n\n"
                 "--set KEY=VALUE sets a parameter of the writer; the parameters of each format:\n";
    // Each format once, with the parameters of its first container.
    std::optional<FileFormat> shown;
    // Remembering just the last format is enough to show each one once, because writers() lists
    // all containers of a format next to each other.
    for (const auto& offered : convert_cli::writers()) {
        if (shown == offered.format) continue;
        shown = offered.format;
        std::cout << "\n" << offered.name << " (" << description(offered.type) << "):\n";
        auto params = offered.writer->params();  // keeps the group alive through the loop
        for (const auto& param : *params) {
            // A parameter entry is a variant; one that holds something other than a field is
            // passed over.
            const auto* entry = std::get_if<std::shared_ptr<Field>>(&param);
            if (!entry) continue;
            const auto& field = *entry;
            std::cout << "  " << field->key() << " = " << field->value().str() << "   " << field->label()
                      << "; " << convert_cli::accepted_values(*field) << "\n";
        }
    }
}

// Errors leave as exceptions, which main turns into exit code 1; the return value covers success
// alone.
int run(const convert_cli::Arguments& args) {
    genetic_code_tables();  // a broken resource stops here, before any work
    auto writer = get_writer(args.type, args.format);
    // Settings are applied in command-line order, and all of them before convert() starts, so a
    // bad one stops the run before any conversion.
    for (const auto& [key, text] : args.settings) {
        // Checked before field(key) is asked for, so that "--set foo=1" on a writer without foo
        // reports "Unexpected keyword: foo".
        if (!writer->has_param(key)) throw ValueError("Unexpected keyword: " + key);
        writer->set(key, convert_cli::parse_value(writer->field(key), text));
    }
    convert(args.source, args.dest, args.name, *writer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    convert_cli::Arguments args;
    try {
        args = convert_cli::parse_arguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const convert_cli::UsageError& e) {
        // UsageError does not derive from std::exception, so it needs this handler of its own;
        // exit code 2 tells a wrong command line from a failed conversion (1).
        std::cerr << "loomset-convert: " << e.message << "\n" << convert_cli::usage();
        return 2;
    }
    if (args.help) {
        print_help();
        return 0;
    }
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::cerr << error_kind(e) << ": " << e.what() << "\n";
        return 1;
    }
}
