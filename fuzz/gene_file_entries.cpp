// FASTA, PHYLIP and ALI: one gene per file, read through the reading framework (spaces
// removed, genes validated), written with the format's own module and read again.

#include <unordered_set>

#include "fuzz/entries.h"
#include "fuzz/fuzz_support.h"
#include "library/formats/ali.h"
#include "library/formats/fasta.h"
#include "library/formats/phylip.h"
#include "library/readers/readers.h"
#include "library/writers/name_checks.h"

namespace loomset::fuzz {

namespace fs = std::filesystem;

namespace {

using Writer = void (*)(const GeneSeries&, const PathLike&);
// What a gene should read back as after a round trip through the format; nothing when the
// gene breaks a precondition of the module's writer (which the writing framework ensures).
using Expectation = std::optional<GeneSnapshot> (*)(const GeneSeries&);

std::vector<GeneSeries> read_file(FileFormat format, const fs::path& path) {
    return drain((*get_reader(FileType::File, format))(path));
}

void gene_file_round_trip(std::string_view data, FileFormat format, const std::string& file_name,
                          Writer write, Expectation expectation) {
    Scratch::fresh();
    fs::path in = Scratch::put(file_name, data);
    auto genes = attempt([&] { return read_file(format, in); });
    if (!genes) return;
    if (genes->size() != 1) fail("a single file read as " + std::to_string(genes->size()) + " genes");
    const GeneSeries& gene = genes->front();
    auto expected = expectation(gene);
    if (!expected) return;

    fs::path out = Scratch::back() / file_name;
    // The module refuses what it cannot hold (sequences of unequal length, ...) with an error.
    if (!attempt([&] {
            write(gene, PathLike(out));
            return true;
        }))
        return;
    auto back = must("reading back the written file", [&] { return read_file(format, out); });
    expect_same({*expected}, snapshots(back), "round trip");
}

// The writing framework refuses the names PHYLIP cannot hold (empty, or holding white space, as
// the 10-character names of strict files may) before the module is reached.
void write_phylip(const GeneSeries& gene, const PathLike& path) {
    require_names(ColumnRows(gene.column()), require_phylip_name, gene.name(), path);
    phylip::gene_to_path(gene, path);
}

std::optional<GeneSnapshot> unchanged(const GeneSeries& gene) {
    return snapshot(gene);
}

// ALI files name a tagged sample "seqid_tag", translate N and n to "?" and "-" to "*".
std::optional<GeneSnapshot> as_ali(const GeneSeries& gene) {
    GeneSnapshot snap = snapshot(gene);
    if (snap.levels.size() > 1) {
        std::unordered_set<std::string> names;
        for (auto& key : snap.keys) {
            key = SampleKey{join_key(key, "_")};
            // Two keys that merge into one name: the writing framework refuses these before
            // the module is reached.
            if (!names.insert(*key[0]).second) return std::nullopt;
        }
        snap.levels = {"seqid"};
    }
    for (auto& sequence : snap.sequences) {
        if (!sequence) continue;
        for (char& c : *sequence) {
            if (c == 'N' || c == 'n')
                c = '?';
            else if (c == '-')
                c = '*';
        }
    }
    snap.missing = "?";
    snap.gap = "*";
    return snap;
}

}  // namespace

void fuzz_fasta(std::string_view data) {
    gene_file_round_trip(data, FileFormat::Fasta, "gene.fas", fasta::gene_to_path, unchanged);
}

void fuzz_phylip(std::string_view data) {
    gene_file_round_trip(data, FileFormat::Phylip, "gene.phy", write_phylip, unchanged);
}

void fuzz_ali(std::string_view data) {
    gene_file_round_trip(data, FileFormat::Ali, "gene.ali", ali::gene_to_path, as_ali);
}

}  // namespace loomset::fuzz
