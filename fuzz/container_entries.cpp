// Zip archives and format detection: the archive reader on raw bytes, and detection of
// single files and of archives built from the input, each followed by an export of what was
// read in the detected layout, which must be detected and read again.

#include <array>
#include <cstdint>
#include <unordered_set>

#include "fuzz/entries.h"
#include "fuzz/fuzz_support.h"
#include "library/files/autodetect.h"
#include "library/files/zip_path.h"
#include "library/readers/readers.h"
#include "library/writers/writer_registry.h"

namespace loomset::fuzz {

namespace fs = std::filesystem;

namespace {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

std::vector<ZipEntry> read_entries(const fs::path& path) {
    auto archive = ZipArchive::open(path, ZipArchive::Mode::Read);
    ZipPath root(archive);
    for (const auto& child : root.iterdir()) {
        (void)child.is_file();
        (void)child.is_dir();
        (void)child.stem();
    }
    std::vector<ZipEntry> entries;
    std::unordered_set<std::string> seen;
    for (const auto& name : archive->entry_names()) {
        // A repeated name reaches only the first of its entries.
        if (!seen.insert(name).second) continue;
        entries.push_back({name, (root / name).read_text()});
    }
    return entries;
}

void write_entries(const fs::path& path, const std::vector<ZipEntry>& entries) {
    auto archive = ZipArchive::open(path, ZipArchive::Mode::Write);
    for (const auto& entry : entries) {
        auto out = archive->create_entry(entry.name);
        out->write(entry.bytes);
        out->close();
    }
    archive->close();
}

std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put_u16(std::string& out, std::size_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::string& out, std::size_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, (value >> 16) & 0xFFFF);
}

// The bytes of a zip archive that stores `entries` (names of a few ASCII characters,
// small data): made here in memory, since staging each entry in a file and having libzip
// copy it made this target ten times slower. Our own archive writer is still run by the
// export of what was read.
std::string zip_bytes(const std::vector<ZipEntry>& entries) {
    constexpr std::size_t kVersion = 20;
    constexpr std::size_t kDate = (1 << 5) | 1;  // 1980-01-01
    std::string out;
    std::string directory;
    for (const auto& entry : entries) {
        const std::size_t offset = out.size();
        const std::uint32_t crc = crc32(entry.bytes);
        auto common = [&](std::string& to) {
            put_u16(to, kVersion);  // needed to extract
            put_u16(to, 0);         // flags
            put_u16(to, 0);         // stored
            put_u16(to, 0);         // time
            put_u16(to, kDate);
            put_u32(to, crc);
            put_u32(to, entry.bytes.size());
            put_u32(to, entry.bytes.size());
            put_u16(to, entry.name.size());
            put_u16(to, 0);  // extra field
        };
        put_u32(out, 0x04034B50);
        common(out);
        out += entry.name;
        out += entry.bytes;
        put_u32(directory, 0x02014B50);
        put_u16(directory, kVersion);  // made by
        common(directory);
        put_u16(directory, 0);  // comment
        put_u16(directory, 0);  // disk
        put_u16(directory, 0);  // internal attributes
        put_u32(directory, 0);  // external attributes
        put_u32(directory, offset);
        directory += entry.name;
    }
    const std::size_t directory_offset = out.size();
    out += directory;
    put_u32(out, 0x06054B50);
    put_u16(out, 0);
    put_u16(out, 0);
    put_u16(out, entries.size());
    put_u16(out, entries.size());
    put_u32(out, directory.size());
    put_u32(out, directory_offset);
    put_u16(out, 0);  // comment
    return out;
}

bool holds_empty_file(const fs::path& path, FileType type) {
    if (type == FileType::File) return fs::file_size(path) == 0;
    if (type == FileType::Directory) {
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file() && entry.file_size() == 0) return true;
        return false;
    }
    ZipPath root(path);
    for (const auto& entry : root.iterdir())
        if (entry.read_text().empty()) return true;
    return false;
}

// Exports `genes` as (type, format) and checks that the result is detected as such and reads.
void export_and_detect(const std::vector<GeneSeries>& genes, FileType type, FileFormat format,
                       const fs::path& folder) {
    fs::path out = folder / ("export" + std::string(get_extension(type, format)));
    // The writers refuse, with an error, what their layout cannot hold.
    if (!attempt([&] {
            write_to_path(stream_of(genes), out, type, format);
            return true;
        }))
        return;
    // A gene whose samples the writer dropped as empty leaves an empty file, which no format
    // detects; that is the export's own case (an export with nothing in it), not a reader's.
    if (!attempt([&] { return autodetect(out); }) && holds_empty_file(out, type)) return;
    auto detected = must("detecting the exported file", [&] { return autodetect(out); });
    if (detected != std::pair(type, format))
        fail(std::string("exported as ") + std::string(description(type)) + ", " +
             std::string(description(format)) + " but detected as " +
             std::string(description(detected.first)) + ", " + std::string(description(detected.second)));
    must("reading the exported file", [&] { return drain(read_from_path(out)); });
}

bool has_data(const std::vector<GeneSeries>& genes) {
    for (const auto& gene : genes)
        for (std::size_t row = 0; row < gene.column().size(); ++row)
            if (!gene.column().text(row).empty()) return true;
    return false;
}

void detect_read_export(const fs::path& path) {
    auto detected = attempt([&] { return autodetect(path); });
    if (!detected) return;
    auto genes = attempt([&] { return drain(read_from_path(path)); });
    // Where no sequence holds anything there is nothing to export (the writers drop empty
    // sequences); that case is the export's own to refuse.
    if (!genes || !has_data(*genes)) return;
    export_and_detect(*genes, detected->first, detected->second, path.parent_path());
}

}  // namespace

void fuzz_zip(std::string_view data) {
    fs::path root = Scratch::fresh();
    fs::path in = Scratch::put("input.zip", data);
    bool zip = has_zip_structure(in);
    auto type = attempt([&] { return autodetect_type(in); });
    if (type && (*type == FileType::ZipArchive) != zip) fail("detection and the zip structure test disagree");
    auto entries = attempt([&] { return read_entries(in); });
    if (!entries) return;

    fs::path out = root / "copy.zip";
    // Names that an archive cannot take (empty ones, ...) are refused when written.
    if (!attempt([&] {
            write_entries(out, *entries);
            return true;
        }))
        return;
    auto back = must("reading the copied archive", [&] { return read_entries(out); });
    if (back.size() != entries->size())
        fail(std::to_string(entries->size()) + " entries copied, " + std::to_string(back.size()) +
             " read back");
    for (std::size_t i = 0; i < back.size(); ++i) {
        if (back[i].name != (*entries)[i].name)
            fail("entry '" + (*entries)[i].name + "' read back as '" + back[i].name + "'");
        if (back[i].bytes != (*entries)[i].bytes) fail("entry '" + back[i].name + "' changed in the copy");
    }
    auto copy_type = must("detecting the copied archive", [&] { return autodetect_type(out); });
    if (copy_type != FileType::ZipArchive) fail("an archive written by us is not detected as one");
}

void fuzz_detect_file(std::string_view data) {
    Scratch::fresh();
    detect_read_export(Scratch::put("input", data));
}

// The input is split at NUL bytes into the entries of an archive: "m1.txt", "m2.txt", ...
void fuzz_detect_zip(std::string_view data) {
    Scratch::fresh();
    std::vector<ZipEntry> entries;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = data.find('\0', start);
        entries.push_back({"m" + std::to_string(entries.size() + 1) + ".txt",
                           std::string(data.substr(start, end == data.npos ? data.npos : end - start))});
        if (end == data.npos) break;
        start = end + 1;
    }
    // One archive holds at most 65535 entries in this form; the input is far too short.
    fs::path in = Scratch::put("input.zip", zip_bytes(entries));
    if (must("detecting a zip archive", [&] { return autodetect_type(in); }) != FileType::ZipArchive)
        fail("a zip archive is not detected as one");
    detect_read_export(in);
}

}  // namespace loomset::fuzz
