// Statistics and sample exclusion over a streamed dataset: one pass, and memory that grows
// with samples x markers, not with the sequence bytes that stream past.
//
//   stats_bench [MARKERS SAMPLES COLUMNS]   (default 1000 500 1000)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "library/model/gene_stream.h"
#include "library/stats/exclusion.h"
#include "library/stats/info_operators.h"

using namespace loomset;

namespace {

long peak_kib() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t markers = argc > 3 ? std::strtoull(argv[1], nullptr, 10) : 1000;
    std::size_t samples = argc > 3 ? std::strtoull(argv[2], nullptr, 10) : 500;
    std::size_t columns = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1000;

    std::mt19937_64 random(7);
    std::size_t made = 0;
    std::size_t bytes = 0;
    // Genes are made one at a time as the consumer pulls, as a reader would hand them out.
    GeneStream stream([&]() -> std::optional<GeneSeries> {
        if (made == markers) return std::nullopt;
        std::vector<std::string> ids;
        std::vector<std::optional<std::string>> sequences;
        for (std::size_t s = 0; s < samples; ++s) {
            if (random() % 5 == 0) continue;  // each marker misses about a fifth of the samples
            std::string text(columns, 'A');
            for (std::size_t i = 0; i < columns; i += 7)
                text[i] = "ACGT-N"[random() % 6];
            bytes += text.size();
            ids.push_back("sample_" + std::to_string(s));
            sequences.emplace_back(std::move(text));
        }
        return GeneSeries(
            Series::seqids("marker_" + std::to_string(made++), std::move(ids), std::move(sequences)));
    });
    long before = peak_kib();
    auto info = std::make_shared<OpGeneralInfo>();
    auto count = std::make_shared<OpCountMissing>();
    auto start = std::chrono::steady_clock::now();
    for (auto& gene : stream.pipe(info).pipe(count))
        (void)gene;
    auto totals = info->table.total_data();
    auto by_taxon = info->table.by_taxon();
    auto excluded = count->exclude_by_site(0.9);
    auto excluded_markers = count->exclude_by_marker(0.9);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long grown = peak_kib() - before;
    double mb = static_cast<double>(bytes) / 1e6;
    std::printf(
        "statistics+exclusion: %zu markers x %zu samples, %.1f MB of sequences streamed in %.3f s (%.0f "
        "MB/s)\n",
        markers, samples, mb, seconds, mb / seconds);
    std::printf(
        "peak memory growth: %.1f MB (%.3fx the bytes streamed); %zu sample rows, %zu + %zu excluded\n",
        static_cast<double>(grown) / 1024.0, static_cast<double>(grown) * 1024.0 / static_cast<double>(bytes),
        by_taxon.size(), excluded.size(), excluded_markers.size());
    std::printf("summary: stats %.0f MB/s, memory %.3fx streamed bytes\n", mb / seconds,
                static_cast<double>(grown) * 1024.0 / static_cast<double>(bytes));
    return totals.empty() ? 1 : 0;
}
