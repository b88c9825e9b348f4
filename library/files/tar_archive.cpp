#include "library/files/tar_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "library/util/error.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_archive_error(const std::string& what, const fs::path& path) {
    throw OSError(what + ": '" + path.string() + "'");
}

// An archive opened for reading with the tar formats and every compression libarchive has.
class TarReader {
public:
    // The handle is owned from the start: a failed open throws from the constructor.
    explicit TarReader(const fs::path& path) : path_(path), owner_(archive_read_new(), archive_read_free) {
        archive_ = owner_.get();
        if (!archive_) throw_archive_error("Cannot read the archive", path);
        archive_read_support_filter_all(archive_);
        archive_read_support_format_tar(archive_);
        archive_read_support_format_gnutar(archive_);
        if (archive_read_open_filename(archive_, path.c_str(), 1 << 16) != ARCHIVE_OK) fail();
    }

    // The next header, or nullptr at the end of the archive.
    archive_entry* next() {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(archive_, &entry);
        if (status == ARCHIVE_EOF) return nullptr;
        if (status < ARCHIVE_WARN) fail();
        return entry;
    }

    // Up to `size` bytes of the current member; 0 at its end.
    std::size_t read(char* buffer, std::size_t size) {
        la_ssize_t got = archive_read_data(archive_, buffer, size);
        if (got < 0) fail();
        return static_cast<std::size_t>(got);
    }

    [[noreturn]] void fail() {
        const char* text = archive_error_string(archive_);
        throw_archive_error(std::string("Not a valid tar archive (") + (text ? text : "unreadable") + ")",
                            path_);
    }

private:
    fs::path path_;
    std::unique_ptr<archive, int (*)(archive*)> owner_;
    archive* archive_;
};

// The member's name as the archive's own folders would show it: no leading "./" or "/".
std::string member_name(archive_entry* entry) {
    const char* raw = archive_entry_pathname(entry);
    std::string_view name = raw ? raw : "";
    for (;;) {
        if (name.starts_with("./"))
            name.remove_prefix(2);
        else if (name.starts_with("/"))
            name.remove_prefix(1);
        else
            break;
    }
    return std::string(name);
}

bool is_regular(archive_entry* entry) {
    return archive_entry_filetype(entry) == AE_IFREG;
}

// The first bytes of the file, and how many of them were read.
std::size_t read_head(const fs::path& path, char* buffer, std::size_t size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw OSError(std::string(std::strerror(errno)) + ": '" + path.string() + "'");
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got;
}

bool starts_with(const char* data, std::size_t size, std::string_view magic) {
    return size >= magic.size() && std::memcmp(data, magic.data(), magic.size()) == 0;
}

}  // namespace

bool has_tar_structure(const fs::path& path) {
    // A cheap look at the first bytes first: sequence files are text and never begin with the
    // magic of a compression or carry the tar magic; only a candidate is opened as an archive.
    std::array<char, 512> head{};
    std::size_t got = read_head(path, head.data(), head.size());
    using namespace std::string_view_literals;
    bool compressed = starts_with(head.data(), got, "\x1f\x8b"sv) || starts_with(head.data(), got, "BZh"sv) ||
                      starts_with(head.data(), got,
                                  "\xfd"
                                  "7zXZ\0"sv) ||
                      starts_with(head.data(), got, "\x28\xb5\x2f\xfd"sv) ||
                      starts_with(head.data(), got, "\x5d\x00\x00"sv) ||
                      starts_with(head.data(), got, "\x04\x22\x4d\x18"sv) ||
                      starts_with(head.data(), got, "LZIP"sv) || starts_with(head.data(), got, "\x1f\x9d"sv);
    bool tar = got == head.size() && std::memcmp(head.data() + 257, "ustar", 5) == 0;
    if (!compressed && !tar) return false;
    try {
        TarReader reader(path);
        // A compressed file that is not a tar archive inside fails at its first header.
        reader.next();
        return true;
    } catch (const OSError&) {
        return false;
    }
}

std::shared_ptr<ZipArchive> read_tar_archive(const fs::path& path, std::uint64_t max_expanded) {
    TarReader reader(path);
    std::vector<std::pair<std::string, std::string>> members;
    std::map<std::string, std::size_t> index;
    std::uint64_t expanded = 0;
    while (archive_entry* entry = reader.next()) {
        if (!is_regular(entry)) continue;
        std::string name = member_name(entry);
        if (name.empty()) continue;
        std::string bytes;
        // The header's size is the archive's word, not a promise: reserved only up to the bound.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
            bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(
                static_cast<std::uint64_t>(archive_entry_size(entry)),
                std::min<std::uint64_t>(max_expanded - expanded, std::uint64_t{1} << 28))));
        std::array<char, 1 << 16> buffer;
        while (std::size_t got = reader.read(buffer.data(), buffer.size())) {
            expanded += got;
            if (expanded > max_expanded)
                throw_archive_error("The archive expands to more than " + std::to_string(max_expanded >> 20) +
                                        " MiB; extract it and load the folder",
                                    path);
            bytes.append(buffer.data(), got);
        }
        auto [at, added] = index.emplace(name, members.size());
        if (added)
            members.emplace_back(std::move(name), std::move(bytes));
        else
            members[at->second].second = std::move(bytes);
    }
    return ZipArchive::from_memory(path, std::move(members));
}

void scan_tar_heads(
    const fs::path& path, std::size_t head,
    const std::function<bool(const std::string& name, std::string_view bytes, bool complete)>& visit) {
    TarReader reader(path);
    std::string bytes(head, '\0');
    while (archive_entry* entry = reader.next()) {
        if (!is_regular(entry)) continue;
        std::string name = member_name(entry);
        if (name.empty()) continue;
        std::size_t got = 0;
        while (got < head) {
            std::size_t n = reader.read(bytes.data() + got, head - got);
            if (n == 0) break;
            got += n;
        }
        bool complete = got < head;
        if (!complete) {
            char probe;
            complete = reader.read(&probe, 1) == 0;
        }
        if (!visit(name, std::string_view(bytes.data(), got), complete)) return;
    }
}

}  // namespace loomset
