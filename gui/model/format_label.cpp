/*
 * Builds every label from the names of single-file formats: a container's label is "Multi-" plus
 * the names of its formats, and a format without such a name yields no label.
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
            // PartitionFinder and IQTree end here, which also leaves them without a "Multi-"
            // label.
            default:
                return std::nullopt;
        }
    }
    // A folder or archive may hold NEXUS and tab files too.
    auto single = format_label(FileType::File, format);
    if (!single) return std::nullopt;
    return "Multi-" + *single;
}

std::optional<std::string> format_label(FileType type, const std::vector<FileFormat>& members) {
    if (type == FileType::File || members.empty()) return std::nullopt;
    if (members.size() == 1) return format_label(type, members.front());
    // A container that mixes formats: "Multi-Fasta+Phylip".
    std::string label = "Multi-";
    // Repeats are not removed, so each format should be listed once: Fasta twice would give
    // "Multi-Fasta+Fasta".
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto single = format_label(FileType::File, members[i]);
        // One unnamed format voids the whole label; file_info_from_path then falls back to the
        // detected format.
        if (!single) return std::nullopt;
        label += (i ? "+" : "") + *single;
    }
    return label;
}

}  // namespace loomset::gui::model
