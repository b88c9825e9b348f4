#pragma once
// Recognising what a path holds from its content: the container (single file, folder,
// zip archive) and the sequence format inside. Extensions are never looked at.

#include <filesystem>
#include <functional>
#include <string>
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

// Single-file format tests. A file that cannot be opened or read lets its OSError through.
bool isNexusFile(const PathLike& path);
bool isFastaFile(const PathLike& path);
bool isPhylipFile(const PathLike& path);
bool isTabFile(const PathLike& path);
bool isAliFile(const PathLike& path);

using FormatTest = std::function<bool(const PathLike&)>;
using FormatTests = std::vector<std::pair<FileFormat, FormatTest>>;

// The registered tests of a container type, in the order they are tried.
const FormatTests& format_tests(FileType type);

// True when the file ends with a valid zip end-of-central-directory record.
bool has_zip_structure(const std::filesystem::path& path);

FileType autodetect_type(const std::filesystem::path& path);
FileFormat autodetect_format(const std::filesystem::path& path, FileType type);
std::pair<FileType, FileFormat> autodetect(const std::filesystem::path& path);

}  // namespace loomset
