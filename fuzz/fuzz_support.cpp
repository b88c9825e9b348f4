#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <unistd.h>
#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace loomset::fuzz {

namespace fs = std::filesystem;

namespace {

// Printable form of a text for findings: control and non-ASCII bytes as \xNN.
std::string shown(std::string_view text) {
    std::string out = "'";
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
    return text ? shown(*text) : std::string("absent");
}

std::string shown(const SampleKey& key) {
    std::string out = "(";
    for (std::size_t i = 0; i < key.size(); ++i)
        out += (i ? ", " : "") + shown_value(key[i]);
    return out + ")";
}

fs::path make_root() {
    std::error_code ec;
    // The fuzz scripts give a folder they remove afterwards: a run that ends on a finding
    // does not get to clean up.
    const char* given = std::getenv("LOOMSET_FUZZ_SCRATCH");
    fs::path base = given && *given                    ? fs::path(given)
                    : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path();
    std::string pattern = (base / "loomset_fuzz_XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder in " + base.string());
    fs::path root = pattern;
    // Removed at a normal exit.
    static fs::path kept = root;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(kept, ignored);
    });
    return root;
}

const fs::path& root() {
    static const fs::path path = make_root();
    return path;
}

}  // namespace

fs::path Scratch::fresh() {
    for (const auto& entry : fs::directory_iterator(root()))
        fs::remove_all(entry.path());
    return root();
}

fs::path Scratch::put(const std::string& name, std::string_view data) {
    fs::path path = root() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return path;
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
        if (char_set(a.missing) != char_set(b.missing))
            fail(gene + ": missing " + shown(a.missing) + " read back as " + shown(b.missing));
        if (char_set(a.gap) != char_set(b.gap))
            fail(gene + ": gap " + shown(a.gap) + " read back as " + shown(b.gap));
    }
}

std::string char_set(std::string_view text) {
    std::set<char> set(text.begin(), text.end());
    return std::string(set.begin(), set.end());
}

}  // namespace loomset::fuzz
