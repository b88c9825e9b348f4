// Deterministic data for the concatenation benchmark: a folder of aligned FASTA markers,
// each missing a random fifth of the samples.
//
//   concat_data DIR MARKERS SAMPLES COLUMNS SEED
// Marker lengths vary around COLUMNS (+-20%); sequences are written on one line each.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: concat_data DIR MARKERS SAMPLES COLUMNS SEED\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::size_t markers = std::strtoull(argv[2], nullptr, 10);
    std::size_t samples = std::strtoull(argv[3], nullptr, 10);
    std::size_t columns = std::strtoull(argv[4], nullptr, 10);
    std::mt19937_64 random(std::strtoull(argv[5], nullptr, 10));
    std::filesystem::create_directories(dir);
    static const char kBases[] = "ACGT";
    std::string reference;
    std::string sequence;
    for (std::size_t m = 0; m < markers; ++m) {
        std::size_t length = columns * 4 / 5 + random() % (columns * 2 / 5 + 1);
        reference.resize(length);
        for (auto& c : reference)
            c = kBases[random() % 4];
        char name[32];
        std::snprintf(name, sizeof name, "marker%04zu.fas", m);
        std::ofstream out(dir / name, std::ios::binary);
        for (std::size_t s = 0; s < samples; ++s) {
            if (random() % 5 == 0) continue;
            sequence = reference;
            for (std::size_t i = 0; i < length / 25; ++i)
                sequence[random() % length] = kBases[random() % 4];
            out << ">sample_" << s << "\n" << sequence << "\n";
        }
        if (!out) return 1;
    }
    return 0;
}
