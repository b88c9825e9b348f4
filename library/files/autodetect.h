#pragma once
// Recognising what a path holds from its content: the container (single file, folder, zip or
// tar archive) and the sequence format inside. Extensions are never looked at.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/files/file_types.h"
#include "library/files/path_like.h"
#include "library/util/error.h"

namespace loomset {

// Base of the three detection errors; keeps the path as it was passed in.
class DetectionError : public Error {
public:
    DetectionError(const std::string& message, std::filesystem::path path)
        : Error(message), path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class FileNotFound : public DetectionError {
public:
    explicit FileNotFound(const std::filesystem::path& path)
        : DetectionError("File not found: " + path.string(), path) {}
    const char* kind() const noexcept override { return "FileNotFound"; }
};

class UnknownFileType : public DetectionError {
public:
    explicit UnknownFileType(const std::filesystem::path& path)
        : DetectionError("Unknown FileType for " + path.string(), path) {}
    const char* kind() const noexcept override { return "UnknownFileType"; }
};

class UnknownFileFormat : public DetectionError {
public:
    explicit UnknownFileFormat(const std::filesystem::path& path)
        : DetectionError("Unknown FileFormat for " + path.string(), path) {}
    const char* kind() const noexcept override { return "UnknownFileFormat"; }
};

// The first bytes of a file, and whether they are all of it.
struct Head {
    std::string_view bytes;
    bool complete;
};
// A format test over the first bytes: true or false, or nothing when the bytes end before the
// test can decide.
using HeadTest = std::optional<bool> (*)(const Head& head);
std::optional<bool> nexus_head(const Head& head);
std::optional<bool> fasta_head(const Head& head);
std::optional<bool> phylip_head(const Head& head);
std::optional<bool> tab_head(const Head& head);
std::optional<bool> ali_head(const Head& head);
// The tests of a single file, in the order they are tried.
const std::vector<std::pair<FileFormat, HeadTest>>& head_tests();
// The first format whose test passes; nothing when none does, or (`undecided`) when a test
// needs more of the file.
std::optional<FileFormat> format_of_head(const Head& head, bool& undecided);
// The format of a single file by its content, reading its first bytes once (all of it only
// when they do not decide); nothing when it holds no sequence format.
std::optional<FileFormat> file_format(const PathLike& path);

// Single-file format tests. A file that cannot be opened or read lets its OSError through.
bool isNexusFile(const PathLike& path);
bool isFastaFile(const PathLike& path);
bool isPhylipFile(const PathLike& path);
bool isTabFile(const PathLike& path);
bool isAliFile(const PathLike& path);

using FormatTest = std::function<bool(const PathLike&)>;
using FormatTests = std::vector<std::pair<FileFormat, FormatTest>>;

// The registered tests, in the order they are tried. Folders and archives are judged member
// by member with the tests of single files.
const FormatTests& format_tests(FileType type);

// True when the file ends with a valid zip end-of-central-directory record.
bool has_zip_structure(const std::filesystem::path& path);

FileType autodetect_type(const std::filesystem::path& path);
// For a folder or archive: the format of its first member that holds sequence data (each
// member is read by its own); FASTA when it has no members; UnknownFileFormat when none of
// its members holds sequence data.
FileFormat autodetect_format(const std::filesystem::path& path, FileType type);
std::pair<FileType, FileFormat> autodetect(const std::filesystem::path& path);

}  // namespace loomset
