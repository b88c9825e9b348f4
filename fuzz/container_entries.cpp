// Zip archives and format detection: the archive reader on raw bytes, and detection of
// single files and of archives built from the input, each followed by an export of what was
// read in the detected layout, which must be detected and read again.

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
    fs::path root = Scratch::fresh();
    std::vector<ZipEntry> entries;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = data.find('\0', start);
        entries.push_back({"m" + std::to_string(entries.size() + 1) + ".txt",
                           std::string(data.substr(start, end == data.npos ? data.npos : end - start))});
        if (end == data.npos) break;
        start = end + 1;
    }
    fs::path in = root / "input.zip";
    must("writing the archive", [&] {
        write_entries(in, entries);
        return true;
    });
    if (must("detecting an archive written by us", [&] { return autodetect_type(in); }) !=
        FileType::ZipArchive)
        fail("an archive written by us is not detected as one");
    detect_read_export(in);
}

}  // namespace loomset::fuzz
