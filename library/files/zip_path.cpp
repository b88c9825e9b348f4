/*
 * Reads and writes zip archives through libzip, and serves entries held in memory through the same
 * interface. The archive object keeps a list of entry names beside either a libzip handle or the
 * in-memory bytes, and a path object is that shared archive plus a name, so folder questions are
 * answered by comparing name prefixes. A new entry goes to a temporary file first, is registered
 * with libzip when its writer closes, and reaches the zip file when the archive closes. Writers
 * must therefore be closed before the archive, and they keep only a plain pointer to its state.
 */
#include "library/files/zip_path.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_set>

#include "library/files/path_like.h"
#include "library/util/error.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_zip_error(const std::string& what, const fs::path& path) {
    throw OSError(what + ": '" + path.string() + "'");
}

std::string zip_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// DOS date of 1980-01-01 00:00, the fixed time stamp of every entry we write.
constexpr zip_uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;

}  // namespace

struct ZipArchive::Impl {
    zip_t* zip = nullptr;
    std::vector<std::string> names;  // entries in archive order, kept current while writing
    std::vector<fs::path> staged;    // temporary files that hold entries until the archive closes
    // The entries' bytes, for an archive held in memory (empty once forgotten).
    std::vector<std::shared_ptr<const std::string>> contents;
    // The zip handle is null both for an in-memory archive and for a closed one; this flag tells
    // them apart.
    bool in_memory = false;

    void remove_staged() {
        for (const auto& file : staged) {
            // The error code overload keeps a failed removal from throwing, so the remaining files
            // are still tried.
            std::error_code ec;
            fs::remove(file, ec);
        }
        staged.clear();
    }
};

// Opens nothing by itself: open() and from_memory() fill in the state afterwards.
ZipArchive::ZipArchive(fs::path path, Mode mode) : path_(std::move(path)), mode_(mode), impl_(new Impl) {}

std::shared_ptr<ZipArchive> ZipArchive::open(const fs::path& path, Mode mode) {
    std::shared_ptr<ZipArchive> archive(new ZipArchive(path, mode));
    int flags = 0;
    switch (mode) {
        case Mode::Read:
            // No consistency check: archives made on a Mac (data descriptors, __MACOSX
            // entries) fail libzip's strictest one, yet every common tool reads them.
            flags = ZIP_RDONLY;
            break;
        case Mode::Write:
            // An existing file's entries are ignored from the start, but libzip replaces the file
            // only when the archive is closed.
            flags = ZIP_CREATE | ZIP_TRUNCATE;
            break;
        case Mode::Append:
            flags = ZIP_CREATE;
            break;
    }
    if (mode == Mode::Read) {
        // libzip reports a missing file as "No such file"; give the system's own text.
        std::error_code ec;
        if (!fs::exists(path, ec)) throw_zip_error(std::strerror(ENOENT), path);
        if (::access(path.c_str(), R_OK) != 0) throw_zip_error(std::strerror(errno), path);
    }
    int code = 0;
    archive->impl_->zip = zip_open(path.c_str(), flags, &code);
    if (!archive->impl_->zip) throw_zip_error("Not a valid zip archive (" + zip_error_text(code) + ")", path);
    zip_int64_t count = zip_get_num_entries(archive->impl_->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive->impl_->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        archive->impl_->names.emplace_back(name ? name : "");
    }
    return archive;
}

std::shared_ptr<ZipArchive> ZipArchive::from_memory(
    const fs::path& path, std::vector<std::pair<std::string, std::string>> entries) {
    std::shared_ptr<ZipArchive> archive(new ZipArchive(path, Mode::Read));
    archive->impl_->in_memory = true;
    // Names and contents grow together, so one position serves both: the bytes of names[2] are
    // contents[2]. entry_bytes() and forget_entry() rely on this. With a repeated name, their
    // search stops at the first.
    for (auto& [name, bytes] : entries) {
        archive->impl_->names.push_back(std::move(name));
        archive->impl_->contents.push_back(std::make_shared<const std::string>(std::move(bytes)));
    }
    return archive;
}

ZipArchive::~ZipArchive() {
    try {
        close();
    } catch (...) {
        // Nothing can be reported from a destructor; an explicit close() reports.
    }
}

std::vector<std::string> ZipArchive::entry_names() const {
    return impl_->names;
}

bool ZipArchive::has_entry(const std::string& name) const {
    return std::find(impl_->names.begin(), impl_->names.end(), name) != impl_->names.end();
}

namespace {

// Owns the libzip file handle but no share of the archive, so the archive has to stay open while
// this reader is in use. A read returns 0 at the end of the entry.
class ZipEntryReader : public ByteReader {
public:
    ZipEntryReader(zip_file_t* file, std::string where) : file_(file), where_(std::move(where)) {}
    ~ZipEntryReader() override { zip_fclose(file_); }
    std::size_t read(char* buffer, std::size_t size) override {
        zip_int64_t got = zip_fread(file_, buffer, size);
        if (got < 0) throw OSError(std::string(zip_file_strerror(file_)) + ": '" + where_ + "'");
        return static_cast<std::size_t>(got);
    }

private:
    zip_file_t* file_;
    std::string where_;
};

}  // namespace

namespace {

// Shares ownership of the bytes, so an entry forgotten halfway through a read stays valid for this
// reader. A 10-byte entry read 4 bytes at a time gives 4, 4, 2 and then 0.
class MemoryReader : public ByteReader {
public:
    explicit MemoryReader(std::shared_ptr<const std::string> bytes)
        : bytes_(std::move(bytes)), rest_(*bytes_) {}
    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t n = std::min(size, rest_.size());
        std::memcpy(buffer, rest_.data(), n);
        rest_.remove_prefix(n);
        return n;
    }

private:
    // Must be declared before the view: members are initialised in this order, and the view points
    // into this string.
    std::shared_ptr<const std::string> bytes_;
    std::string_view rest_;
};

}  // namespace

std::shared_ptr<const std::string> ZipArchive::entry_bytes(const std::string& name) const {
    if (!impl_->in_memory) return nullptr;
    auto at = std::find(impl_->names.begin(), impl_->names.end(), name);
    if (at == impl_->names.end()) return nullptr;
    return impl_->contents[static_cast<std::size_t>(at - impl_->names.begin())];
}

// Only the bytes are released. The name stays listed, so has_entry() still finds it while
// open_entry() reports a missing file.
void ZipArchive::forget_entry(const std::string& name) {
    if (!impl_->in_memory) return;
    auto at = std::find(impl_->names.begin(), impl_->names.end(), name);
    if (at != impl_->names.end())
        impl_->contents[static_cast<std::size_t>(at - impl_->names.begin())].reset();
}

std::unique_ptr<ByteReader> ZipArchive::open_entry(const std::string& name) const {
    std::string where = (path_ / name).string();
    // Tested before the handle, which is null here and would otherwise be reported as a closed
    // archive.
    if (impl_->in_memory) {
        auto bytes = entry_bytes(name);
        if (!bytes) throw OSError(std::string(std::strerror(ENOENT)) + ": '" + where + "'");
        return std::make_unique<MemoryReader>(std::move(bytes));
    }
    if (!impl_->zip) throw OSError("Archive is closed: '" + where + "'");
    zip_int64_t index = zip_name_locate(impl_->zip, name.c_str(), 0);
    if (index < 0) throw OSError(std::string(std::strerror(ENOENT)) + ": '" + where + "'");
    zip_file_t* file = zip_fopen_index(impl_->zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) throw OSError(std::string(zip_strerror(impl_->zip)) + ": '" + where + "'");
    return std::make_unique<ZipEntryReader>(file, where);
}

namespace {

// Stages an entry's bytes in a temporary file so that large entries never sit in memory;
// the archive takes them over on close().
class ZipEntryWriter : public ByteWriter {
public:
    ZipEntryWriter(ZipArchive::Impl* impl, fs::path archive, std::string name)
        : impl_(impl), archive_(std::move(archive)), name_(std::move(name)) {
        std::string pattern = (fs::temp_directory_path() / "loomset_zipentry_XXXXXX").string();
        // mkstemp creates the file and replaces the X's in the pattern in place, so the pattern
        // holds the real name afterwards. The descriptor is not needed, as the file is reopened by
        // name.
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw_zip_error(std::strerror(errno), archive_ / name_);
        ::close(fd);
        staged_ = pattern;
        out_ = open_file_write(staged_);
    }
    // A writer dropped without close() adds no entry: its output is released first, then its
    // temporary file is deleted.
    ~ZipEntryWriter() override {
        if (!committed_) {
            out_.reset();
            std::error_code ec;
            fs::remove(staged_, ec);
        }
    }
    void write(std::string_view bytes) override { out_->write(bytes); }
    void close() override {
        if (committed_) return;
        // Finishes the temporary file before libzip is told of it. If this throws, the writer is
        // still uncommitted and its destructor deletes the file.
        out_->close();
        // From here the archive's staged list is responsible for the temporary file, which must
        // outlive this writer because libzip reads it only in zip_close().
        committed_ = true;
        impl_->staged.push_back(staged_);
        // Start 0 and length -1 mean the whole file.
        zip_source_t* source = zip_source_file(impl_->zip, staged_.c_str(), 0, -1);
        if (!source) throw_zip_error(zip_strerror(impl_->zip), archive_ / name_);
        zip_int64_t index =
            zip_file_add(impl_->zip, name_.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful add hands the source to the archive; after a failed one it still
            // belongs to the caller.
            zip_source_free(source);
            throw_zip_error(zip_strerror(impl_->zip), archive_ / name_);
        }
        auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(impl_->zip, at, ZIP_CM_STORE, 0);
        zip_file_set_dostime(impl_->zip, at, 0, kDosDate1980, 0);
        // Overwriting an entry of the same name keeps its place, so the name is listed just once.
        if (std::find(impl_->names.begin(), impl_->names.end(), name_) == impl_->names.end())
            impl_->names.push_back(name_);
    }

private:
    ZipArchive::Impl* impl_;
    fs::path archive_;
    std::string name_;
    fs::path staged_;
    std::unique_ptr<ByteWriter> out_;
    bool committed_ = false;
};

}  // namespace

std::unique_ptr<ByteWriter> ZipArchive::create_entry(const std::string& name) {
    if (mode_ == Mode::Read || !impl_->zip)
        throw OSError("Archive is not open for writing: '" + path_.string() + "'");
    return std::make_unique<ZipEntryWriter>(impl_.get(), path_, name);
}

void ZipArchive::close() {
    if (!impl_ || !impl_->zip) return;
    zip_t* zip = impl_->zip;
    // Cleared before anything can fail, so a second close(), such as the destructor's after an
    // exception, does nothing. It also makes create_entry() refuse new entries.
    impl_->zip = nullptr;
    if (mode_ == Mode::Read) {
        zip_discard(zip);
        return;
    }
    bool empty = zip_get_num_entries(zip, 0) == 0;
    if (empty) {
        // libzip writes no file for an archive without entries; write the bare
        // end-of-central-directory record so the result is still a valid, empty archive.
        zip_discard(zip);
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        // The 18 bytes not listed are zero, which gives the record zero entries and zero sizes.
        static const char record[22] = {'P', 'K', 5, 6};
        out.write(record, sizeof record);
        // Closed before the check so that a failure to flush is seen too.
        out.close();
        if (!out) throw_zip_error(std::strerror(errno), path_);
        return;
    }
    int status = zip_close(zip);
    // A failed zip_close() leaves the handle allocated, so the message is copied before the handle
    // is discarded.
    std::string error = status != 0 ? zip_strerror(zip) : "";
    if (status != 0) zip_discard(zip);
    // Only now may the temporary files go, since zip_close() has just read them.
    impl_->remove_staged();
    if (status != 0) throw_zip_error(error, path_);
}

ZipPath::ZipPath(const fs::path& path) : archive_(ZipArchive::open(path, ZipArchive::Mode::Read)) {}

ZipPath::ZipPath(std::shared_ptr<ZipArchive> archive, std::string at)
    : archive_(std::move(archive)), at_(std::move(at)) {}

// Both "a" and "a/" joined with "b" give "a/b"; at the root the child is used as it is, with no
// leading slash.
ZipPath ZipPath::operator/(const std::string& child) const {
    if (at_.empty()) return ZipPath(archive_, child);
    std::string base = at_;
    if (base.back() != '/') base.push_back('/');
    return ZipPath(archive_, base + child);
}

namespace {

// The closing slash keeps "ab/x" from counting as a child of "a". The root's prefix stays empty
// and matches every name.
std::string level_prefix(const std::string& at) {
    if (at.empty() || at.back() == '/') return at;
    return at + "/";
}

}  // namespace

// For "d" with entries "d/", "d/a.txt", "d/s/x" and "d/s/y", the prefix is "d/". The first name is
// no longer than the prefix and is skipped, the second gives "d/a.txt", and the last two give
// "d/s/" once.
std::vector<ZipPath> ZipPath::iterdir() const {
    std::string prefix = level_prefix(at_);
    std::vector<ZipPath> children;
    std::unordered_set<std::string> seen;
    for (const auto& name : archive_->entry_names()) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = name.substr(prefix.size());
        auto slash = rest.find('/');
        // A deeper entry implies a folder at this level; list it once, as "name/".
        std::string child = slash == std::string::npos ? rest : rest.substr(0, slash + 1);
        if (seen.insert(child).second) children.emplace_back(archive_, prefix + child);
    }
    return children;
}

// Trailing slashes are dropped first, so "a/b/" gives "b"; the root gives an empty name.
std::string ZipPath::name() const {
    std::string trimmed = at_;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Cuts at the last dot only: "x.tar.gz" gives "x.tar". A leading dot is no extension, so ".x"
// stays whole.
std::string ZipPath::stem() const {
    std::string n = name();
    auto dot = n.rfind('.');
    if (dot == std::string::npos || dot == 0) return n;
    return n.substr(0, dot);
}

bool ZipPath::is_file() const {
    return !at_.empty() && at_.back() != '/' && archive_->has_entry(at_);
}

// A folder needs no entry of its own: "d/x" alone makes "d" a folder. The root is one even in an
// empty archive.
bool ZipPath::is_dir() const {
    if (at_.empty()) return true;
    std::string prefix = level_prefix(at_);
    for (const auto& name : archive_->entry_names())
        if (name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

bool ZipPath::exists() const {
    return is_file() || is_dir();
}

std::unique_ptr<ByteReader> ZipPath::open_read() const {
    return archive_->open_entry(at_);
}

// Throws for a path built from a file path, since that constructor opens the archive for reading.
std::unique_ptr<ByteWriter> ZipPath::open_write() const {
    return archive_->create_entry(at_);
}

std::string ZipPath::read_text() const {
    return open_read()->read_all();
}

std::string ZipPath::display() const {
    return (archive_->path() / at_).string();
}

}  // namespace loomset
