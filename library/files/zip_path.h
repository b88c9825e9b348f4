#pragma once
// Paths inside zip archives, so readers and writers treat an archive like a folder. The
// members of a tar archive are read the same way, from memory.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/files/byte_io.h"

namespace loomset {

// An open zip archive. Entries added while writing are stored (not compressed) and dated
// 1980-01-01; they become part of the file when the archive is closed.
class ZipArchive {
public:
    enum class Mode { Read, Write, Append };

    // Opens `path`: Read requires a valid archive; Write creates or replaces the file;
    // Append opens an existing archive (or creates one) to add entries.
    // Fails with OSError naming the path.
    static std::shared_ptr<ZipArchive> open(const std::filesystem::path& path, Mode mode = Mode::Read);
    // A read-only archive whose entries (name, bytes) are held in memory: the members of a
    // tar archive, decompressed, read like a zip archive's entries.
    static std::shared_ptr<ZipArchive> from_memory(const std::filesystem::path& path,
                                                   std::vector<std::pair<std::string, std::string>> entries);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::filesystem::path& path() const { return path_; }
    Mode mode() const { return mode_; }

    // Entry names in the order the archive lists them.
    std::vector<std::string> entry_names() const;
    bool has_entry(const std::string& name) const;

    // The bytes of an entry of an archive held in memory, shared rather than copied; nothing
    // for other archives, or for an entry forgotten.
    std::shared_ptr<const std::string> entry_bytes(const std::string& name) const;
    // Lets the memory of such an entry go once nothing else holds it: a reader that is done
    // with a member says so. Reading it again then fails. Safe while other entries are read.
    void forget_entry(const std::string& name);

    // Reader over one entry's bytes; OSError when it is missing or unreadable.
    std::unique_ptr<ByteReader> open_entry(const std::string& name) const;
    // Writer for a new entry; its bytes are added when the writer is closed.
    std::unique_ptr<ByteWriter> create_entry(const std::string& name);
    // Writes all pending entries and closes the file; errors are OSError naming the path.
    // Called by the destructor too (where errors can only be dropped): call it explicitly
    // when writing.
    void close();

    struct Impl;

private:
    ZipArchive(std::filesystem::path path, Mode mode);
    std::filesystem::path path_;
    Mode mode_;
    std::unique_ptr<Impl> impl_;
};

// A location inside an open archive: the archive and an entry name ("" for the root).
// Two ZipPaths are equal when they name the same archive and entry; they are ordered by
// entry name alone.
class ZipPath {
public:
    // Opens the zip file at `path` for reading; the root of the archive.
    explicit ZipPath(const std::filesystem::path& path);
    ZipPath(std::shared_ptr<ZipArchive> archive, std::string at = "");

    ZipPath operator/(const std::string& child) const;
    // Direct children of this level (entries and implied folders), in archive order.
    std::vector<ZipPath> iterdir() const;

    const std::string& at() const { return at_; }
    std::string name() const;
    std::string stem() const;
    bool is_file() const;
    bool is_dir() const;
    bool exists() const;

    std::unique_ptr<ByteReader> open_read() const;
    std::unique_ptr<ByteWriter> open_write() const;
    // Convenience: the whole entry as bytes.
    std::string read_text() const;

    const std::shared_ptr<ZipArchive>& archive() const { return archive_; }
    // "archive.zip/entry" for messages.
    std::string display() const;

    friend bool operator==(const ZipPath& a, const ZipPath& b) {
        return a.archive_ == b.archive_ && a.at_ == b.at_;
    }
    friend bool operator<(const ZipPath& a, const ZipPath& b) { return a.at_ < b.at_; }

private:
    std::shared_ptr<ZipArchive> archive_;
    std::string at_;
};

}  // namespace loomset
