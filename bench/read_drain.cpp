// Reads a dataset (file, folder or archive) through the readers and drops every gene: the
// time of reading alone, for bench/tar-read. Prints the number of markers and characters.
#include <cstdio>
#include <exception>

#include "library/readers/readers.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_drain PATH\n");
        return 2;
    }
    try {
        std::size_t markers = 0, characters = 0;
        for (auto& gene : loomset::read_from_path(argv[1])) {
            ++markers;
            const auto& column = gene.column();
            for (std::size_t row = 0; row < column.size(); ++row)
                characters += column.text(row).size();
        }
        std::printf("%zu markers, %zu characters\n", markers, characters);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read_drain: %s\n", e.what());
        return 1;
    }
    return 0;
}
