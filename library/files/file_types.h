/*
 * Maps each container and format enumerator to its name, description and extension through two
 * constant tables. The enumerator's value is the index of its row, so a lookup is a plain array
 * access, and the accessors below all go through info(). Everything is constexpr, and the returned
 * views point at string literals, so they stay valid for the whole run. get_extension() combines
 * both enums to give the extension of an output.
 */
#pragma once
// Containers and sequence formats of datasets, with the texts shown to users.

#include <array>
#include <cstdint>
#include <string_view>

namespace loomset {

// TarArchive (tar, also compressed) is read only; outputs are files, folders or zip archives.
enum class FileType : std::uint8_t { File, Directory, ZipArchive, TarArchive };

// The order is tied to kFileFormats: a new member needs its row at the same position there and a
// larger array size. Inserting one in the middle shifts the value of every member after it.
enum class FileFormat : std::uint8_t {
    Tab,
    Nexus,
    Ali,
    Fasta,
    Phylip,
    PartitionFinder,
    IQTree,
    // Members kept for the legacy converters; nothing in the wizard uses them.
    TabFile,
    AliFile,
    NexusFile,
    FastaFile,
    PhylipFile,
    ConcatTabFile,
    ConcatFasta,
    ConcatPhylip,
    MultiFastaOutput,
    MultiPhylipOutput,
    MultiAliOutput,
    MultiFastaInput,
    MultiPhylipInput,
    MultiAliInput,
    PartitionFinderOutput,
    CodonTab,
};

struct FileTypeInfo {
    FileType type;
    std::string_view name;
    std::string_view description;
    std::string_view extension;
};

// The format field repeats what the row's position already says; lookups go by position and don't
// compare it.
struct FileFormatInfo {
    FileFormat format;
    std::string_view name;
    std::string_view description;
    std::string_view extension;
    // In the table below this is true for exactly the rows whose extension is ".zip".
    bool timestamp;
};

inline constexpr std::array<FileTypeInfo, 4> kFileTypes{{
    {FileType::File, "File", "Single File", ""},
    {FileType::Directory, "Directory", "Directory", ""},
    {FileType::ZipArchive, "ZipArchive", "Zip Archive", ".zip"},
    {FileType::TarArchive, "TarArchive", "Tar Archive", ".tar"},
}};

// Rows follow the enum: Fasta has the value 3 and is the fourth row. With too few rows the array
// still compiles, its last entries left with empty texts. Extensions are not unique (".nex" stands
// in three rows), so a format can't be told from its extension alone.
inline constexpr std::array<FileFormatInfo, 23> kFileFormats{{
    {FileFormat::Tab, "Tab", "Tab-separated Table", ".tsv", false},
    {FileFormat::Nexus, "Nexus", "Interleaved NEXUS", ".nex", false},
    {FileFormat::Ali, "Ali", "Ali", ".ali", false},
    {FileFormat::Fasta, "Fasta", "Fasta", ".fas", false},
    {FileFormat::Phylip, "Phylip", "Phylip", ".phy", false},
    {FileFormat::PartitionFinder, "PartitionFinder", "PartitionFinder", ".cfg", false},
    {FileFormat::IQTree, "IQTree", "IQTree", ".nex", false},
    {FileFormat::TabFile, "TabFile", "Tab file", ".tab", false},
    {FileFormat::AliFile, "AliFile", "Ali file", ".ali", false},
    {FileFormat::NexusFile, "NexusFile", "NEXUS file", ".nex", false},
    {FileFormat::FastaFile, "FastaFile", "Fasta file", ".fas", false},
    {FileFormat::PhylipFile, "PhylipFile", "Phylip file", ".phy", false},
    {FileFormat::ConcatTabFile, "ConcatTabFile", "Concatenated Tab file", ".tab", false},
    {FileFormat::ConcatFasta, "ConcatFasta", "Concatenated FASTA file", ".fas", false},
    {FileFormat::ConcatPhylip, "ConcatPhylip", "Concatenated Phylip file", ".phy", false},
    {FileFormat::MultiFastaOutput, "MultiFastaOutput", "Multifile FASTA output archive", ".zip", true},
    {FileFormat::MultiPhylipOutput, "MultiPhylipOutput", "Multifile Phylip output archive", ".zip", true},
    {FileFormat::MultiAliOutput, "MultiAliOutput", "Multifile Ali output archive", ".zip", true},
    {FileFormat::MultiFastaInput, "MultiFastaInput", "Multifile FASTA input archive", ".zip", true},
    {FileFormat::MultiPhylipInput, "MultiPhylipInput", "Multifile Phylip input archive", ".zip", true},
    {FileFormat::MultiAliInput, "MultiAliInput", "Multifile Ali input archive", ".zip", true},
    {FileFormat::PartitionFinderOutput, "PartitionFinderOutput", "Partitionfinder archive", ".zip", true},
    {FileFormat::CodonTab, "CodonTab", "Codon positions tab file", ".tab", false},
}};

constexpr const FileTypeInfo& info(FileType type) {
    return kFileTypes[static_cast<std::size_t>(type)];
}
// There is no range check: a value cast from an integer must be below 23, or the index runs past
// the table. The reference is to the table itself and never dangles.
constexpr const FileFormatInfo& info(FileFormat format) {
    return kFileFormats[static_cast<std::size_t>(format)];
}

constexpr std::string_view description(FileType type) {
    return info(type).description;
}
constexpr std::string_view description(FileFormat format) {
    return info(format).description;
}
constexpr std::string_view extension(FileType type) {
    return info(type).extension;
}
constexpr std::string_view extension(FileFormat format) {
    return info(format).extension;
}
constexpr bool timestamp(FileFormat format) {
    return info(format).timestamp;
}
// The member's own name ("ZipArchive", "Fasta"), as code and logs spell it.
constexpr std::string_view member_name(FileType type) {
    return info(type).name;
}
constexpr std::string_view member_name(FileFormat format) {
    return info(format).name;
}

// The extension of an output of that container and format.
constexpr std::string_view get_extension(FileType type, FileFormat format) {
    // The format matters only for a single file: File with Fasta gives ".fas", while ZipArchive
    // with Fasta gives ".zip" whatever the entries inside are called. There is no default case, so
    // compilers that check switches over enums can point out a container added without one.
    switch (type) {
        case FileType::File:
            return extension(format);
        case FileType::Directory:
            return "";
        case FileType::ZipArchive:
            return ".zip";
        case FileType::TarArchive:
            return ".tar";
    }
    // Reached only by a value that is none of the enumerators, which a cast can produce.
    return "";
}

}  // namespace loomset
