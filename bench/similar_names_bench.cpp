// The Files page's check for sample names spelled two ways, against the load it follows: every
// file of a folder inspected into one model as the page's load does it, then the check over the
// whole model (least of a few runs). Prints both and the check's share of the load.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gui/model/file_info.h"
#include "gui/model/sample_renames.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: similar_names_bench FOLDER\n");
        return 2;
    }
    namespace model = loomset::gui::model;
    try {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
            paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        model::Concatenation data;
        auto start = std::chrono::steady_clock::now();
        for (const auto& path : paths)
            data.add_file(model::file_info_from_path(path, data.samples));
        const double load_s = seconds_since(start);
        double check_s = 1e9;
        std::size_t names = 0;
        for (int run = 0; run < 5; ++run) {
            start = std::chrono::steady_clock::now();
            names = loomset::similar_name_count(model::similar_samples(data));
            check_s = std::min(check_s, seconds_since(start));
        }
        std::printf("%zu files, %zu markers, %zu samples\n", data.files.size(), data.charset_count(),
                    data.all_samples()->size());
        std::printf("load:  %8.3f s\n", load_s);
        std::printf("check: %8.3f s (%zu similar names)\n", check_s, names);

        // The same with one more file that spells 100 of the samples another way (in capitals),
        // so that every marker is looked into.
        const auto extra = std::filesystem::temp_directory_path() / "similar_names_bench.fas";
        {
            std::ofstream out(extra);
            const auto samples = data.all_samples()->iterate();
            for (std::size_t i = 0; i < samples.size() && i < 100; ++i) {
                std::string name = samples[i];
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                out << '>' << name << "\nACGT\n";
            }
        }
        data.add_file(model::file_info_from_path(extra, data.samples));
        std::filesystem::remove(extra);
        double spelled_s = 1e9;
        for (int run = 0; run < 5; ++run) {
            start = std::chrono::steady_clock::now();
            names = loomset::similar_name_count(model::similar_samples(data));
            spelled_s = std::min(spelled_s, seconds_since(start));
        }
        std::printf("check, 100 samples spelled twice: %8.3f s (%zu similar names)\n", spelled_s, names);
        std::printf("similar names: %.2f%% of the load, %.2f%% with names spelled twice\n",
                    100 * check_s / load_s, 100 * spelled_s / load_s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "similar_names_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
