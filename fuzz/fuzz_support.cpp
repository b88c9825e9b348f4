/*
 * Supports the fuzz entries with a scratch folder and a comparison of genes before and after a
 * round trip. The folder and its "back" subfolder are created on first use, kept for the whole
 * process and emptied by `fresh`, so files from one run do not reach the next. Genes are drained
 * from a stream and copied into snapshots, which `expect_same` compares by position. A mismatch or
 * a leftover staged file ends in `fail`, which throws a `Finding`.
 */
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace loomset::fuzz {

namespace fs = std::filesystem;

namespace {

// Printable form of a text for findings: control and non-ASCII bytes as \xNN.
std::string shown(std::string_view text) {
    std::string out = "'";
    // The bytes are read as unsigned so that a high byte prints as two hex digits instead of a
    // sign-extended value. The backslash is escaped too, which keeps a literal "\x0A" in the text
    // distinct from an escaped line break.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    return out + "'";
}

std::string shown_value(const std::optional<std::string>& text) {
    // Only real text gets quotes, so a missing value (absent), an empty one ('') and the word
    // itself ('absent') all look different.
    return text ? shown(*text) : std::string("absent");
}

std::string shown(const SampleKey& key) {
    std::string out = "(";
    for (std::size_t i = 0; i < key.size(); ++i)
        out += (i ? ", " : "") + shown_value(key[i]);
    return out + ")";
}

// A folder read again at each run: one DIR kept open and rewound, since opening a folder
// allocates a large buffer and the runs are many.
class Folder {
public:
    explicit Folder(fs::path path) : path_(std::move(path)), dir_(::opendir(path_.c_str())) {
        if (!dir_) throw std::runtime_error("cannot open the scratch folder " + path_.string());
    }
    // A copy would share the `DIR` and its read position with the original.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& path() const { return path_; }
    // The names of the entries, "." and ".." left out.
    const std::vector<std::string>& names() {
        // The vector is refilled on each call, so the returned reference shows the latest listing
        // only. Callers can remove files while looping over it, because it is a list of names
        // already read and not the live directory stream.
        names_.clear();
        ::rewinddir(dir_);
        while (const dirent* entry = ::readdir(dir_)) {
            std::string_view name = entry->d_name;
            if (name != "." && name != "..") names_.emplace_back(name);
        }
        return names_;
    }
    void remove(const std::string& name) {
        if (::unlinkat(::dirfd(dir_), name.c_str(), 0) == 0) return;
        // Plain `unlinkat` does not remove directories; it reports EISDIR or EPERM, and the whole
        // tree is then removed by path. A name that is already gone (ENOENT) counts as removed.
        if (errno == EISDIR || errno == EPERM) {
            fs::remove_all(path_ / name);
            return;
        }
        if (errno != ENOENT) throw std::runtime_error("cannot remove " + (path_ / name).string());
    }

private:
    // Declared before `dir_` because members are initialised in this order and `opendir` reads
    // `path_`.
    fs::path path_;
    DIR* dir_;
    std::vector<std::string> names_;
};

// An aggregate, so both folders are built in place from temporaries; `Folder` can be neither
// copied nor moved.
struct Folders {
    Folder root;
    Folder back;
};

fs::path make_root() {
    std::error_code ec;
    // The fuzz scripts give a folder they remove afterwards: a run that ends on a finding
    // does not get to clean up.
    const char* given = std::getenv("LOOMSET_FUZZ_SCRATCH");
    // An empty variable counts as unset. The temporary folder is looked up here before TMPDIR is
    // redirected below.
    fs::path base = given && *given                    ? fs::path(given)
                    : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
    std::string pattern = (base / "loomset_fuzz_XXXXXX").string();
    // `mkdtemp` writes the final name over the X's in `pattern`, so the path is taken from it only
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder in " + base.string());
    fs::path root = pattern;
    // Has to exist before `folders` opens it.
    fs::create_directory(root / "back");
    // Zip entries being written are staged in the temporary folder: here, where a run can
    // see what it left behind.
    ::setenv("TMPDIR", root.c_str(), 1);
    // Removed at a normal exit.
    static fs::path kept = root;
    // The handler can capture nothing, hence the static path. That path is constructed before the
    // handler is registered, so at exit the handler runs before it is destroyed. The error code
    // keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(kept, ignored);
    });
    return root;
}

Folders& folders() {
    // Both statics are set up once, on the first call from any `Scratch` method. That call also
    // redirects TMPDIR, so files staged before it would go elsewhere.
    static const fs::path root = make_root();
    static Folders kept{Folder(root), Folder(root / "back")};
    return kept;
}

// Names of the library's temporary files: outputs staged beside their destination, and
// zip entries staged until their archive is closed.
bool is_staged(std::string_view name) {
    // The first mark may stand anywhere in the name, the second only at its start.
    return name.find(".loomset-") != std::string_view::npos || name.starts_with("loomset_zipentry_");
}

}  // namespace

fs::path Scratch::fresh() {
    // "back" itself is kept because its `DIR` stays open across runs; removing it would leave that
    // handle on a deleted folder.
    auto& [root, back] = folders();
    for (const auto& name : root.names())
        if (name != "back") root.remove(name);
    for (const auto& name : back.names())
        back.remove(name);
    return root.path();
}

fs::path Scratch::back() {
    return folders().back.path();
}

fs::path Scratch::put(const std::string& name, std::string_view data) {
    fs::path path = folders().root.path() / name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool written = fd >= 0;
    // A write may take only part of the data: if 4 of 10 bytes go through, the next call starts at
    // offset 4 with 6 left. An interrupted call is retried, and a result of zero counts as failure
    // so the loop cannot spin. Empty data skips the loop and leaves an empty file.
    for (std::size_t done = 0; written && done < data.size();) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    // Some write errors are only reported on closing, so a failed close also makes the whole write
    // fail.
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) throw std::runtime_error("cannot write " + path.string());
    return path;
}

void Scratch::expect_no_staged_leftovers() {
    auto& [root, back] = folders();
    for (Folder* folder : {&root, &back})
        for (const auto& name : folder->names())
            if (is_staged(name))
                fail("a temporary file was left behind: " + (folder->path() / name).string());
}

void fail(const std::string& what) {
    throw Finding(what);
}

GeneSnapshot snapshot(const GeneSeries& gene) {
    GeneSnapshot snap;
    const Series& column = gene.column();
    snap.name = column.name();
    snap.levels = column.levels();
    for (std::size_t row = 0; row < column.size(); ++row) {
        // Keys and sequences grow together, one entry for each row, and `expect_same` relies on
        // this when it uses one index for both. An absent sequence stays absent and does not
        // become an empty string.
        snap.keys.push_back(column.key(row));
        auto sequence = column.sequence(row);
        snap.sequences.push_back(sequence ? std::optional<std::string>(std::string(*sequence))
                                          : std::nullopt);
    }
    snap.missing = gene.missing;
    snap.gap = gene.gap;
    return snap;
}

std::vector<GeneSeries> drain(GeneStream stream) {
    std::vector<GeneSeries> genes;
    while (auto gene = stream.next())
        genes.push_back(std::move(*gene));
    return genes;
}

std::vector<GeneSnapshot> snapshots(const std::vector<GeneSeries>& genes) {
    std::vector<GeneSnapshot> out;
    for (const auto& gene : genes)
        out.push_back(snapshot(gene));
    return out;
}

GeneStream stream_of(const std::vector<GeneSeries>& genes) {
    return GeneStream(genes);
}

void expect_same(const std::vector<GeneSnapshot>& expected, const std::vector<GeneSnapshot>& got,
                 const std::string& what) {
    // Sizes are compared before elements, here and for the samples below, so the indexing stays in
    // range. Matching goes by position: the same genes in another order are a difference.
    if (expected.size() != got.size())
        fail(what + ": " + std::to_string(expected.size()) + " genes written, " + std::to_string(got.size()) +
             " read back");
    for (std::size_t g = 0; g < expected.size(); ++g) {
        const auto& a = expected[g];
        const auto& b = got[g];
        std::string gene = what + ", gene " + std::to_string(g + 1) + " " + shown(a.name);
        if (a.name != b.name) fail(gene + ": read back as " + shown(b.name));
        if (a.levels != b.levels) fail(gene + ": key levels differ");
        if (a.keys.size() != b.keys.size())
            fail(gene + ": " + std::to_string(a.keys.size()) + " samples written, " +
                 std::to_string(b.keys.size()) + " read back");
        for (std::size_t row = 0; row < a.keys.size(); ++row) {
            if (a.keys[row] != b.keys[row])
                fail(gene + ", row " + std::to_string(row + 1) + ": key " + shown(a.keys[row]) +
                     " read back as " + shown(b.keys[row]));
            if (a.sequences[row] != b.sequences[row])
                fail(gene + ", sample " + shown(a.keys[row]) + ": sequence " + shown_value(a.sequences[row]) +
                     " read back as " + shown_value(b.sequences[row]));
        }
        // Compared as sets, so "?-" and "-?" are equal, but the message shows the texts as they
        // were stored.
        if (char_set(a.missing) != char_set(b.missing))
            fail(gene + ": missing " + shown(a.missing) + " read back as " + shown(b.missing));
        if (char_set(a.gap) != char_set(b.gap))
            fail(gene + ": gap " + shown(a.gap) + " read back as " + shown(b.gap));
    }
}

std::string char_set(std::string_view text) {
    // The set drops repeats and sorts: "?-?" becomes "-?".
    std::set<char> set(text.begin(), text.end());
    return std::string(set.begin(), set.end());
}

}  // namespace loomset::fuzz
