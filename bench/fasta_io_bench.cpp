// Reading and writing a large aligned FASTA file, and a deterministic generator for it.
//
//   fasta_io_bench generate PATH SEQUENCES COLUMNS SEED   writes a wrapped (60 columns) FASTA file
//   fasta_io_bench run PATH OUTDIR                        reads it, writes FASTA and PHYLIP, prints
//                                                         seconds per phase and the peak memory

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "library/formats/fasta.h"
#include "library/formats/phylip.h"

namespace {

// Takes its numbers straight from the engine with a modulo instead of a library distribution. The
// engine's output is fixed by the standard, so a seed gives the same data with any standard
// library.
int generate(const std::string& path, std::size_t sequences, std::size_t columns, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    static const char kBases[] = "ACGT";
    std::string reference(columns, 'A');
    for (auto& c : reference)
        c = kBases[random() % 4];
    std::ofstream out(path, std::ios::binary);
    std::string sequence;
    for (std::size_t s = 0; s < sequences; ++s) {
        // Starting again from the reference keeps changes from piling up from row to row. Draws
        // may hit a site twice or return its old base, so 1000 columns get at most 50 changes.
        sequence = reference;
        // About 5% of sites differ from the reference; a few gap runs.
        for (std::size_t i = 0; i < columns / 20; ++i)
            sequence[random() % columns] = kBases[random() % 4];
        // One run per sequence, cut at the row's end: a start of 990 in 1000 columns gives 10
        // gaps.
        std::size_t gap = random() % columns;
        for (std::size_t i = gap; i < std::min(columns, gap + 30); ++i)
            sequence[i] = '-';
        out << ">sample_" << s << "\n";
        // The last line takes what is left: 130 columns make lines of 60, 60 and 10, and 120 make
        // two without a blank one.
        for (std::size_t at = 0; at < columns; at += 60) {
            out.write(sequence.data() + at,
                      static_cast<std::streamsize>(std::min<std::size_t>(60, columns - at)));
            out.put('\n');
        }
    }
    return out ? 0 : 1;
}

// Elapsed time, so waiting for the disk counts; the steady clock is unaffected by changes to the
// system time.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The clock restarts before each phase, so no phase includes another. The gene stays in memory
// throughout.
int run(const std::string& path, const std::filesystem::path& outdir) {
    auto start = std::chrono::steady_clock::now();
    auto gene = loomset::fasta::gene_from_path(std::filesystem::path(path));
    double read = seconds_since(start);

    start = std::chrono::steady_clock::now();
    loomset::fasta::gene_to_path(gene, outdir / "out.fas");
    double write_fasta = seconds_since(start);

    start = std::chrono::steady_clock::now();
    loomset::phylip::gene_to_path(gene, outdir / "out.phy");
    double write_phylip = seconds_since(start);

    // The peak covers the whole process up to here, both writes included. Linux gives ru_maxrss in
    // KiB, which the printed label relies on.
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read %.3f\nwrite_fasta %.3f\nwrite_phylip %.3f\npeak_kib %ld\nsequences %zu\n", read,
                write_fasta, write_phylip, usage.ru_maxrss, gene.column().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the mode is empty, matches neither branch and ends at the usage text.
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "generate" && argc == 6)
        return generate(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10),
                        std::strtoull(argv[5], nullptr, 10));
    if (mode == "run" && argc == 4) return run(argv[2], argv[3]);
    std::cerr << "usage: fasta_io_bench generate PATH SEQUENCES COLUMNS SEED | run PATH OUTDIR\n";
    return 2;
}
