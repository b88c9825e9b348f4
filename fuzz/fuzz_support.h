#pragma once
// Helpers shared by the fuzz entries: a scratch folder, refusals versus findings, and
// snapshots of genes to compare a round trip with.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/entries.h"
#include "library/model/gene_series.h"
#include "library/model/gene_stream.h"
#include "library/util/error.h"

namespace loomset::fuzz {

// A folder of this process for the files of one run, emptied before each run. Kept in
// memory (/dev/shm) where there is one: a run writes several small files. It holds a
// second folder, "back", for files that must bear the same name as the input. Temporary
// files of the library (zip entries being written) go there too, so that any left behind
// are seen.
class Scratch {
public:
    // The folder, emptied (the "back" folder stays, emptied).
    static std::filesystem::path fresh();
    // Writes `data` to `name` inside the folder.
    static std::filesystem::path put(const std::string& name, std::string_view data);
    // The "back" folder.
    static std::filesystem::path back();
    // Fails when an output being written was left behind under its temporary name.
    static void expect_no_staged_leftovers();
};

// Runs `f`; nothing when it refuses with a library error (InternalError is not a refusal:
// it is a broken contract and passes through as a finding).
template <class F>
auto attempt(F&& f) -> std::optional<decltype(f())> {
    try {
        return f();
    } catch (const InternalError&) {
        throw;
    } catch (const Error&) {
        return std::nullopt;
    }
}

// Runs `f`, which must succeed: any library error is a finding named by `what`.
template <class F>
auto must(std::string_view what, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Finding&) {
        throw;
    } catch (const Error& e) {
        throw Finding(std::string(what) + ": " + e.kind() + ": " + e.what());
    }
}

[[noreturn]] void fail(const std::string& what);

// What a round trip must keep of a gene.
struct GeneSnapshot {
    std::string name;
    std::vector<std::string> levels;
    std::vector<SampleKey> keys;
    std::vector<std::optional<std::string>> sequences;
    std::string missing;
    std::string gap;
    friend bool operator==(const GeneSnapshot&, const GeneSnapshot&) = default;
};

GeneSnapshot snapshot(const GeneSeries& gene);
// Every gene of the stream, drawn to its end.
std::vector<GeneSeries> drain(GeneStream stream);
std::vector<GeneSnapshot> snapshots(const std::vector<GeneSeries>& genes);
GeneStream stream_of(const std::vector<GeneSeries>& genes);

// Fails with a description of the first difference.
void expect_same(const std::vector<GeneSnapshot>& expected, const std::vector<GeneSnapshot>& got,
                 const std::string& what);

// The set of distinct bytes of `text`, sorted: `missing` and `gap` are sets of characters.
std::string char_set(std::string_view text);

}  // namespace loomset::fuzz
