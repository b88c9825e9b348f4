#pragma once
// The outputs the Export page offers (each a format in a container, optionally packed into an
// archive) and the names it proposes: base name, timestamp, dialog filter and the extension that
// filter imposes.

#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "library/files/file_types.h"

namespace loomset::gui::model {

class Concatenation;

// The ten outputs of the format list, each a format in a container.
enum class FileScheme {
    InterNexus,
    ConcatFasta,
    ConcatPhylip,
    ConcatAli,
    MultiFasta,
    MultiPhylip,
    MultiAli,
    PartitionFinder,
    IQTree,
    ConcatTab,
};

struct FileSchemeInfo {
    FileScheme member;
    std::string_view text;
    FileType type;
    FileFormat format;
};

// In the order of the list.
inline constexpr std::array<FileSchemeInfo, 10> kFileSchemes{{
    {FileScheme::InterNexus, "Interleaved Nexus", FileType::File, FileFormat::Nexus},
    {FileScheme::ConcatFasta, "Concatenated Fasta", FileType::File, FileFormat::Fasta},
    {FileScheme::ConcatPhylip, "Concatenated Phylip", FileType::File, FileFormat::Phylip},
    {FileScheme::ConcatAli, "Concatenated Ali", FileType::File, FileFormat::Ali},
    {FileScheme::MultiFasta, "Multifile Fasta", FileType::Directory, FileFormat::Fasta},
    {FileScheme::MultiPhylip, "Multifile Phylip", FileType::Directory, FileFormat::Phylip},
    {FileScheme::MultiAli, "Multifile Ali", FileType::Directory, FileFormat::Ali},
    {FileScheme::PartitionFinder, "PartitionFinder", FileType::Directory, FileFormat::PartitionFinder},
    {FileScheme::IQTree, "IQTree", FileType::Directory, FileFormat::IQTree},
    {FileScheme::ConcatTab, "Tabfile", FileType::File, FileFormat::Tab},
}};

const FileSchemeInfo& scheme_info(FileScheme scheme);

enum class FileCompression { Uncompressed, ZipArchive };

struct FileCompressionInfo {
    FileCompression member;
    std::string_view text;
    FileType type;
};

inline constexpr std::array<FileCompressionInfo, 2> kFileCompressions{{
    {FileCompression::Uncompressed, "None", FileType::File},
    {FileCompression::ZipArchive, "Zip Archive", FileType::ZipArchive},
}};

const FileCompressionInfo& compression_info(FileCompression compression);

// Only the schemes of one file per marker may be packed into an archive.
bool compression_allowed(FileScheme scheme);
// The container the writer creates: the scheme's, unless a compression replaces it (only where
// allowed: a single file is never packed).
FileType container_type(FileScheme scheme, FileCompression compression);

// "{scheme text} (*{extension})", or "{scheme text} (*)" when the output has no extension.
std::string dialog_filter(std::string_view scheme_text, FileType type, FileFormat format);
// The extension a filter imposes: the text between "(*" and the next ")"; empty for "(*)".
std::string filter_extension(std::string_view filter);
// The chosen path with its last extension replaced by the filter's (appended when the name has
// none); unchanged under a filter without an extension.
std::filesystem::path with_filter_extension(const std::filesystem::path& path, std::string_view filter);

// The only input's name without its last extension; "sequences" for none or several.
std::string infer_base_name(const Concatenation& data);
// Local time as "%Y%m%dT%H%M%S".
std::string format_timestamp(const std::tm& local);
std::string get_timestamp();
// "_" and the timestamp (a fresh one when none is given) when appending is on, else "".
std::string get_time_string(bool append, const std::optional<std::string>& timestamp = std::nullopt);

}  // namespace loomset::gui::model
