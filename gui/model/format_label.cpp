/*
 * Turns a detected type and format into a label in two steps: a single file gets the plain format
 * name, and any other type gets the "Multi-" form. Tab and Nexus have a label only as single
 * files; elsewhere they give nothing.
 */
#include "gui/model/format_label.h"

namespace loomset::gui::model {

std::optional<std::string> format_label(FileType type, FileFormat format) {
    if (type == FileType::File) {
        switch (format) {
            case FileFormat::Tab:
                return "Tabfile";
            case FileFormat::Nexus:
                return "Nexus";
            case FileFormat::Ali:
                return "Ali";
            case FileFormat::Fasta:
                return "Fasta";
            case FileFormat::Phylip:
                return "Phylip";
            default:
                return std::nullopt;
        }
    }
    switch (format) {
        case FileFormat::Ali:
            return "Multi-Ali";
        case FileFormat::Fasta:
            return "Multi-Fasta";
        case FileFormat::Phylip:
            return "Multi-Phylip";
        default:
            return std::nullopt;
    }
}

}  // namespace loomset::gui::model
