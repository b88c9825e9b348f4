#include "library/files/autodetect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "library/files/container.h"
#include "library/files/tar_archive.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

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

// The whole lines of `head`: everything when it is the whole file, else up to its last line end.
std::string_view whole_lines(const Head& head) {
    if (head.complete) return head.bytes;
    auto end = head.bytes.find_last_of("\r\n");
    return end == std::string_view::npos ? std::string_view() : head.bytes.substr(0, end + 1);
}

// The first line of the head and whether a line end follows it; nothing when the head ends
// inside it.
std::optional<std::pair<std::string_view, bool>> first_line(const Head& head) {
    auto end = head.bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        if (!head.complete) return std::nullopt;
        return std::make_pair(head.bytes, false);
    }
    return std::make_pair(head.bytes.substr(0, end), true);
}

// The first line that `skip` does not pass over decides through `decide`.
template <typename Skip, typename Decide>
std::optional<bool> first_other_line(const Head& head, Skip skip, Decide decide) {
    LineReader lines(whole_lines(head));
    std::string_view line;
    while (lines.next(line)) {
        if (skip(line)) continue;
        return decide(line);
    }
    if (head.complete) return false;
    return std::nullopt;
}

}  // namespace

std::optional<bool> nexus_head(const Head& head) {
    if (head.bytes.size() < 6) return head.complete ? std::optional<bool>(false) : std::nullopt;
    // Letter case does not matter to NEXUS readers; several programs write "#nexus".
    char text[6];
    for (std::size_t i = 0; i < 6; ++i) {
        char c = head.bytes[i];
        text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::memcmp(text, "#NEXUS", sizeof text) == 0;
}

// The first line that is not blank must begin with ">". Looking past leading blank lines
// keeps a FASTA file that starts with an empty line from being taken as ALI, whose reader
// would keep only the first line of every wrapped sequence.
std::optional<bool> fasta_head(const Head& head) {
    return first_other_line(
        head, [](std::string_view line) { return is_blank(line); },
        [](std::string_view line) { return line.front() == '>'; });
}

std::optional<bool> phylip_head(const Head& head) {
    auto first = first_line(head);
    if (!first) return std::nullopt;
    std::string_view line = first->first;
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
std::optional<bool> tab_head(const Head& head) {
    auto first = first_line(head);
    if (!first) return std::nullopt;
    auto [line, has_end] = *first;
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
    return has_end;
}

std::optional<bool> ali_head(const Head& head) {
    return first_other_line(
        head, [](std::string_view line) { return line.empty() || line.front() == '#'; },
        [](std::string_view line) { return line.front() == '>'; });
}

namespace {

// The first bytes of a file: enough for every test but the rare file whose first lines are
// longer, which is then read whole.
constexpr std::size_t kHeadSize = 1 << 13;
// A tar archive's members are looked at as it is decompressed, where reading a member whole
// is no cheaper than reading much of it.
constexpr std::size_t kTarHeadSize = 1 << 20;

// Up to `size` first bytes of what `reader` reads.
std::string read_up_to(ByteReader& reader, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        std::size_t n = reader.read(bytes.data() + got, size - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

// Runs `test` on the first bytes of the file, and on the whole file when those do not decide.
bool file_passes(const PathLike& path, HeadTest test) {
    auto reader = open_read(path);
    std::string bytes = read_up_to(*reader, kHeadSize);
    if (auto decided = test(Head{bytes, bytes.size() < kHeadSize})) return *decided;
    bytes += reader->read_all();
    return test(Head{bytes, true}).value_or(false);
}

}  // namespace

bool isNexusFile(const PathLike& path) {
    return file_passes(path, nexus_head);
}
bool isFastaFile(const PathLike& path) {
    return file_passes(path, fasta_head);
}
bool isPhylipFile(const PathLike& path) {
    return file_passes(path, phylip_head);
}
bool isTabFile(const PathLike& path) {
    return file_passes(path, tab_head);
}
bool isAliFile(const PathLike& path) {
    return file_passes(path, ali_head);
}

std::optional<FileFormat> format_of_head(const Head& head, bool& undecided) {
    undecided = false;
    for (const auto& [format, test] : head_tests()) {
        auto decided = test(head);
        if (!decided) {
            undecided = true;
            return std::nullopt;
        }
        if (*decided) return format;
    }
    return std::nullopt;
}

std::optional<FileFormat> file_format(const PathLike& path) {
    auto reader = open_read(path);
    std::string bytes = read_up_to(*reader, kHeadSize);
    bool undecided = false;
    auto format = format_of_head(Head{bytes, bytes.size() < kHeadSize}, undecided);
    if (!undecided) return format;
    bytes += reader->read_all();
    return format_of_head(Head{bytes, true}, undecided);
}

const std::vector<std::pair<FileFormat, HeadTest>>& head_tests() {
    static const std::vector<std::pair<FileFormat, HeadTest>> tests = {
        {FileFormat::Nexus, nexus_head}, {FileFormat::Fasta, fasta_head}, {FileFormat::Phylip, phylip_head},
        {FileFormat::Tab, tab_head},     {FileFormat::Ali, ali_head},
    };
    return tests;
}

}  // namespace loomset

namespace loomset {

const FormatTests& format_tests(FileType) {
    // A folder or archive is judged member by member with the tests of single files.
    static const FormatTests tests = {
        {FileFormat::Nexus, isNexusFile},   {FileFormat::Fasta, isFastaFile},
        {FileFormat::Phylip, isPhylipFile}, {FileFormat::Tab, isTabFile},
        {FileFormat::Ali, isAliFile},
    };
    return tests;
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
    if (fs::is_regular_file(status)) {
        if (has_zip_structure(path)) return FileType::ZipArchive;
        if (has_tar_structure(path)) return FileType::TarArchive;
        return FileType::File;
    }
    throw UnknownFileType(path);
}

// A folder or archive takes the format of its first member that holds sequence data, in
// reading order (each member is still read by its own format). One without members is taken
// as FASTA; one whose members are all skipped has no format.
FileFormat container_format(const fs::path& path, FileType type) {
    std::optional<FileFormat> found;
    bool any = false;
    if (type == FileType::TarArchive) {
        scan_tar_heads(path, kTarHeadSize,
                       [&](const std::string& name, std::string_view bytes, bool complete) {
                           any = true;
                           if (is_hidden_member(name)) return true;
                           bool undecided = false;
                           found = format_of_head(Head{bytes, complete}, undecided);
                           // Only a member whose first lines outgrow a megabyte gets here; the format found
                           // names the container alone, each member is judged whole when it is read.
                           if (undecided) found = FileFormat::Fasta;
                           return !found;
                       });
    } else {
        PathLike root = path;
        if (type == FileType::ZipArchive) root = ZipPath(path);
        auto listing = list_container(root);
        any = !listing.files.empty() || !listing.skipped.empty();
        for (const auto& member : listing.files) {
            found = file_format(member.path);
            if (found) break;
        }
    }
    if (found) return *found;
    if (!any) return FileFormat::Fasta;
    throw UnknownFileFormat(path);
}

FileFormat autodetect_format(const fs::path& path, FileType type) {
    if (type != FileType::File) return container_format(path, type);
    if (auto format = file_format(PathLike(path))) return *format;
    throw UnknownFileFormat(path);
}

std::pair<FileType, FileFormat> autodetect(const fs::path& path) {
    FileType type = autodetect_type(path);
    return {type, autodetect_format(path, type)};
}

}  // namespace loomset
