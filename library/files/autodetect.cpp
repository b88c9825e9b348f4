#include "library/files/autodetect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <map>

namespace loomset {

namespace fs = std::filesystem;

namespace {

// Line reads for the tests: small buffer, since only the first lines are looked at.
LineReader open_lines(const PathLike& path) {
    return LineReader(open_read(path), 1 << 14);
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(std::string_view line) {
    for (char c : line)
        if (!is_space(c)) return false;
    return true;
}

// Whether the first line of the file is followed by a line end (rather than the end of file).
bool first_line_has_end(const PathLike& path) {
    auto reader = open_read(path);
    std::array<char, 1 << 14> buffer;
    for (;;) {
        std::size_t n = reader->read(buffer.data(), buffer.size());
        if (n == 0) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (buffer[i] == '\n' || buffer[i] == '\r') return true;
    }
}

}  // namespace

bool isNexusFile(const PathLike& path) {
    auto reader = open_read(path);
    char head[6];
    std::size_t got = 0;
    while (got < sizeof head) {
        std::size_t n = reader->read(head + got, sizeof head - got);
        if (n == 0) break;
        got += n;
    }
    if (got != sizeof head) return false;
    // Letter case does not matter to NEXUS readers; several programs write "#nexus".
    for (char& c : head)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return std::memcmp(head, "#NEXUS", sizeof head) == 0;
}

// The first line that is not blank must begin with ">". Looking past leading blank lines
// keeps a FASTA file that starts with an empty line from being taken as ALI, whose reader
// would keep only the first line of every wrapped sequence.
bool isFastaFile(const PathLike& path) {
    auto lines = open_lines(path);
    std::string_view line;
    while (lines.next(line)) {
        if (is_blank(line)) continue;
        return line.front() == '>';
    }
    return false;
}

bool isPhylipFile(const PathLike& path) {
    auto lines = open_lines(path);
    std::string_view line;
    if (!lines.next(line)) return false;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && is_space(line[i]))
        ++i;
    std::size_t start = i;
    while (i < n && is_digit(line[i]))
        ++i;
    if (i == start) return false;
    start = i;
    while (i < n && is_space(line[i]))
        ++i;
    if (i == start) return false;
    start = i;
    while (i < n && is_digit(line[i]))
        ++i;
    if (i == start) return false;
    while (i < n && is_space(line[i]))
        ++i;
    return i == n;
}

// One or more non-empty fields each followed by a tab, then a non-empty last field. The line
// end counts as part of the last field, as the test reads lines with their line end.
bool isTabFile(const PathLike& path) {
    auto lines = open_lines(path);
    std::string_view line;
    if (!lines.next(line)) return false;
    std::size_t fields = 0;
    std::size_t pos = 0;
    for (;;) {
        auto tab = line.find('\t', pos);
        if (tab == std::string_view::npos) break;
        if (tab == pos) return false;  // an empty field
        ++fields;
        pos = tab + 1;
    }
    if (fields == 0) return false;
    if (pos < line.size()) return true;
    // The line ends with a tab: its last field is the line end alone, if there is one.
    return first_line_has_end(path);
}

bool isAliFile(const PathLike& path) {
    auto lines = open_lines(path);
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty() || line.front() == '#') continue;
        return line.front() == '>';
    }
    return false;
}

}  // namespace loomset

namespace loomset {

namespace {

FormatTests make_single_file_tests() {
    return {
        {FileFormat::Nexus, isNexusFile},   {FileFormat::Fasta, isFastaFile},
        {FileFormat::Phylip, isPhylipFile}, {FileFormat::Tab, isTabFile},
        {FileFormat::Ali, isAliFile},
    };
}

std::vector<PathLike> children_of(const PathLike& container) {
    std::vector<PathLike> children;
    if (auto* dir = std::get_if<fs::path>(&container)) {
        if (fs::is_directory(*dir)) {
            for (const auto& entry : fs::directory_iterator(*dir))
                children.emplace_back(entry.path());
        } else {
            // A zip file given by its filesystem path.
            for (auto& child : ZipPath(*dir).iterdir())
                children.emplace_back(std::move(child));
        }
    } else {
        for (auto& child : std::get<ZipPath>(container).iterdir())
            children.emplace_back(std::move(child));
    }
    return children;
}

// Whether the children from `first` up to `last` pass, in order: the first that fails or
// cannot be read decides. `stop` asks to give up early (the outcome then does not count).
bool children_pass(bool (*test)(const PathLike&), const std::vector<PathLike>& children, std::size_t first,
                   std::size_t last, const std::atomic<bool>& stop) {
    for (std::size_t i = first; i < last && !stop.load(std::memory_order_relaxed); ++i)
        if (!path_is_file(children[i]) || !test(children[i])) return false;
    return true;
}

FormatTest container_test(bool (*test)(const PathLike&)) {
    return [test](const PathLike& container) {
        auto children = children_of(container);
        std::atomic<bool> stop = false;
        // A folder may hold thousands of files, each opened and read: a second thread tests
        // the later half. The outcome stays that of testing in order. Zip entries share one
        // archive handle and are tested on this thread alone.
        constexpr std::size_t kShared = 64;
        if (children.size() < kShared || !std::holds_alternative<fs::path>(children.front()))
            return children_pass(test, children, 0, children.size(), stop);
        const std::size_t half = children.size() / 2;
        // Leaving early (the earlier half decides) stops the later half; the future of
        // std::async waits for it when it goes out of scope.
        auto later = std::async(std::launch::async,
                                [&] { return children_pass(test, children, half, children.size(), stop); });
        bool earlier = false;
        try {
            earlier = children_pass(test, children, 0, half, stop);
        } catch (...) {
            stop = true;
            throw;
        }
        if (!earlier) {
            stop = true;
            return false;
        }
        return later.get();
    };
}

FormatTests make_container_tests() {
    return {
        {FileFormat::Fasta, container_test(isFastaFile)},
        {FileFormat::Phylip, container_test(isPhylipFile)},
        {FileFormat::Ali, container_test(isAliFile)},
    };
}

}  // namespace

const FormatTests& format_tests(FileType type) {
    static const std::map<FileType, FormatTests> registry = {
        {FileType::File, make_single_file_tests()},
        {FileType::Directory, make_container_tests()},
        {FileType::ZipArchive, make_container_tests()},
    };
    return registry.at(type);
}

bool has_zip_structure(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) throw OSError(ec.message() + ": '" + path.string() + "'");
    constexpr std::uintmax_t kRecord = 22;
    constexpr std::uintmax_t kMaxComment = 0xFFFF;
    if (size < kRecord) return false;
    // The record sits in the last 22 bytes plus at most a 64 KiB comment.
    std::uintmax_t tail = std::min<std::uintmax_t>(size, kRecord + kMaxComment);
    std::string buffer(static_cast<std::size_t>(tail), '\0');
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw OSError(std::string(std::strerror(errno)) + ": '" + path.string() + "'");
    std::size_t got = 0;
    while (got < buffer.size()) {
        ssize_t n =
            ::pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(size - tail + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != buffer.size()) return false;
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    for (std::size_t at = buffer.size() - kRecord + 1; at-- > 0;) {
        if (buffer[at] != 'P' || buffer[at + 1] != 'K' || buffer[at + 2] != 5 || buffer[at + 3] != 6)
            continue;
        // The comment must run exactly to the end of the file, and the central directory
        // must lie before the record.
        if (at + kRecord + u16(at + 20) != buffer.size()) continue;
        std::uintmax_t record_offset = size - tail + at;
        std::uint32_t cd_size = u32(at + 12);
        std::uint32_t cd_offset = u32(at + 16);
        bool zip64 = cd_size == 0xFFFFFFFFu || cd_offset == 0xFFFFFFFFu;
        if (zip64 || std::uintmax_t{cd_offset} + cd_size <= record_offset) return true;
    }
    return false;
}

FileType autodetect_type(const fs::path& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (!fs::exists(status)) throw FileNotFound(path);
    if (fs::is_directory(status)) return FileType::Directory;
    if (fs::is_regular_file(status)) return has_zip_structure(path) ? FileType::ZipArchive : FileType::File;
    throw UnknownFileType(path);
}

FileFormat autodetect_format(const fs::path& path, FileType type) {
    PathLike target = path;
    if (type == FileType::ZipArchive) target = ZipPath(path);
    for (const auto& [format, test] : format_tests(type))
        if (test(target)) return format;
    throw UnknownFileFormat(path);
}

std::pair<FileType, FileFormat> autodetect(const fs::path& path) {
    FileType type = autodetect_type(path);
    return {type, autodetect_format(path, type)};
}

}  // namespace loomset
