// Speed of the two trimming engines against one plain read pass over the same bytes.
//
//   colsieve_parewise_bench generate PATH KIND ROWS COLUMNS SEED   writes a FASTA alignment
//   colsieve_parewise_bench run PATH [REPEATS]                     times the engines on it
//
// KIND is "nt" or "aa". The data imitate real alignments: each column has its own rate of
// change away from a reference sequence, and every row carries a few runs of gaps.
// "run" prints one line per measure (the least thread CPU time of REPEATS) and a last line
// "RESULT <name> <ratio>" per engine, the ratio to the read pass.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engines/colsieve/colsieve.h"
#include "engines/parewise/msa.h"

namespace {

namespace colsieve = loomset::engines::colsieve;
namespace parewise = loomset::engines::parewise;

// The generator and its distributions are drawn in a fixed order, so the same arguments and seed
// give the same file again. Adding, dropping or moving a draw changes all the data after it. The
// standard does not fix how its distributions turn raw numbers into values, so another standard
// library may write other data for the same seed. A KIND other than "aa" gives nucleotides.
int generate(const std::string& path, const std::string& kind, std::size_t rows, std::size_t columns,
             unsigned seed) {
    const std::string alphabet = kind == "aa" ? "ACDEFGHIKLMNPQRSTVWY" : "ACGT";
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string reference(columns, 'A');
    std::vector<double> rate(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        reference[c] = alphabet[letter(rng)];
        const double u = unit(rng);
        // About 60% of the columns are nearly constant, 30% vary moderately and 10% vary strongly.
        rate[c] = u < 0.6 ? 0.01 : (u < 0.9 ? 0.15 : 0.6);
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    std::string row(columns, 'A');
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // The letter is drawn from the whole alphabet and may equal the reference. At rate 0.6
            // with four bases, about 0.6 * 3/4 = 45% of the rows really differ in that column.
            row[c] = unit(rng) < rate[c] ? alphabet[letter(rng)] : reference[c];
        }
        std::uniform_int_distribution<std::size_t> start(0, columns ? columns - 1 : 0);
        std::uniform_int_distribution<std::size_t> length(1, 40);
        // The number of runs grows with the width: 5000 columns give 1 + 2 = 3 runs per row, which
        // may overlap. With zero columns the loop is skipped, as there is nothing to overwrite.
        for (int g = 0; g < 1 + static_cast<int>(columns / 2000) && columns; ++g) {
            const std::size_t s = start(rng);
            // A run is cut at the end of the row: a start of 95 and a length of 20 in 100 columns
            // fill 95 to 99.
            const std::size_t e = std::min(columns, s + length(rng));
            std::fill(row.begin() + static_cast<std::ptrdiff_t>(s),
                      row.begin() + static_cast<std::ptrdiff_t>(e), '-');
        }
        out << ">seq" << r << "\n" << row << "\n";
    }
    return out ? 0 : 1;
}

// Joins the wrapped lines of each record into one string and drops the header text. Lines before
// the first header are ignored. A file that cannot be opened gives an empty list, which run()
// reports as having no sequences.
std::vector<std::string> load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '>') {
            rows.emplace_back();
        } else if (!rows.empty()) {
            rows.back() += line;
        }
    }
    return rows;
}

// CPU time of this thread: the build machine is shared, so wall-clock time would also count
// other people's work.
double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// `prepare` runs untimed before each repeat (fresh state), `work` is timed.
double measure(int repeats, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 0.0;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        const double start = thread_seconds();
        work();
        const double t = thread_seconds() - start;
        // The first repeat sets the value, because no time could beat the initial 0.0.
        if (i == 0 || t < best) best = t;
    }
    return best;
}

// Copies every row under a made-up name, so the source rows stay intact for the next repeat.
parewise::Alignment as_records(const std::vector<std::string>& rows) {
    parewise::Alignment alignment;
    alignment.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        alignment.push_back({"seq" + std::to_string(i), "", "", rows[i]});
    return alignment;
}

int run(const std::string& path, int repeats) {
    const std::vector<std::string> rows = load(path);
    if (rows.empty()) {
        std::cerr << "no sequences in " << path << "\n";
        return 1;
    }
    // The views point into the strings of rows, which must stay alive and unchanged while they are
    // used.
    const std::vector<std::string_view> views(rows.begin(), rows.end());
    std::size_t bytes = 0;
    for (const auto& r : rows)
        bytes += r.size();
    std::printf("data: %s, %zu rows x %zu columns, %.1f MB\n", path.c_str(), rows.size(), rows[0].size(),
                static_cast<double>(bytes) / 1e6);

    // Divides by the sequence bytes alone, without headers or line ends: 100 MB in 0.05 s prints
    // as 50.00 ms and 2.00 GB/s.
    auto report = [&](const char* name, double s) {
        std::printf("%-28s %9.2f ms  %6.2f GB/s\n", name, s * 1e3, static_cast<double>(bytes) / s / 1e9);
    };

    // Writing the count to a volatile keeps the compiler from removing the memchr calls as unused
    // work. The byte searched for does not occur in generated data, so each call scans its whole
    // row.
    volatile std::size_t sink = 0;
    const double read_pass = measure(
        repeats, [] {},
        [&] {
            std::size_t found = 0;
            for (const auto& r : rows)
                found += std::memchr(r.data(), '\x01', r.size()) != nullptr;
            sink = sink + found;
        });
    report("read pass (memchr)", read_pass);

    // Declared outside the timed work so that the mask of the last repeat can be counted
    // afterwards. Kept columns are marked '#'.
    std::string mask;
    const double colsieve_time = measure(
        repeats, [] {},
        [&] {
            colsieve::Options options(std::nullopt, std::nullopt, 8, 15, 15, std::nullopt, "-?*");
            mask = colsieve::compute_mask(std::span<const std::string_view>(views), options);
        });
    report("colsieve compute_mask", colsieve_time);
    std::printf("  kept %zu of %zu columns\n",
                static_cast<std::size_t>(std::count(mask.begin(), mask.end(), '#')), mask.size());

    struct Case {
        const char* name;
        parewise::TrimmingMode mode;
    };
    // Each name must begin with the nine characters "parewise ", since the result line uses the
    // text from the tenth on: "parewise kpic" becomes "kpic".
    const Case cases[] = {{"parewise smart-gap", parewise::TrimmingMode::smart_gap},
                          {"parewise kpic", parewise::TrimmingMode::kpic},
                          {"parewise kpi-smart-gap", parewise::TrimmingMode::kpi_smart_gap}};
    // A ratio above 1 is slower than the read pass: 500 ms against 50 ms gives 10.00.
    std::vector<std::pair<std::string, double>> ratios = {{"colsieve", colsieve_time / read_pass}};
    for (const auto& c : cases) {
        // Shared by the two lambdas and the report after them. The untimed one replaces it before
        // every repeat, so copying the rows and building the alignment are not counted.
        std::optional<parewise::MSA> msa;
        const double t = measure(
            repeats,
            [&] { msa.emplace(parewise::create_msa(as_records(rows), parewise::DEFAULT_NT_GAP_CHARS)); },
            [&] {
                // Finding the threshold is part of the timed work for the modes that need one; the
                // others pass an empty optional. Reading the mask is timed too, as colsieve's time
                // also covers producing its mask.
                std::optional<double> threshold;
                if (parewise::is_smart_gap(c.mode)) threshold = msa->smart_gap_threshold();
                msa->trim(c.mode, threshold);
                mask = msa->mask();
            });
        report(c.name, t);
        std::printf("  kept %zu of %zu sites\n", msa->site_positions_to_keep().size(), mask.size());
        ratios.emplace_back(c.name + 9, t / read_pass);  // drop the "parewise " prefix
    }
    for (const auto& [name, ratio] : ratios)
        std::printf("RESULT %s %.2f\n", name.c_str(), ratio);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 6 && args[0] == "generate") {
        return generate(args[1], args[2], std::stoul(args[3]), std::stoul(args[4]),
                        static_cast<unsigned>(std::stoul(args[5])));
    }
    if ((args.size() == 2 || args.size() == 3) && args[0] == "run") {
        // Five repeats are the default. A wrong argument count or an unknown first word falls
        // through to the usage text and status 2, while a failed generate or run gives 1.
        return run(args[1], args.size() == 3 ? std::stoi(args[2]) : 5);
    }
    std::cerr << "usage: colsieve_parewise_bench generate PATH KIND ROWS COLUMNS SEED\n"
                 "       colsieve_parewise_bench run PATH [REPEATS]\n";
    return 2;
}
