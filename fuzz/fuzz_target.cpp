// One libFuzzer target per entry; the build names the entry (LOOMSET_FUZZ_ENTRY).

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Looked up once, on the first input, and kept for the whole run.
    static const loomset::fuzz::Entry entry = loomset::fuzz::find_entry(LOOMSET_FUZZ_ENTRY);
    try {
        loomset::fuzz::run_entry(entry, {reinterpret_cast<const char*>(data), size});
    } catch (const loomset::fuzz::Finding& finding) {
        std::fprintf(stderr, "\nFINDING (%s): %s\n", LOOMSET_FUZZ_ENTRY, finding.what());
        // libFuzzer records an input as a crash when the process aborts, so a finding must not
        // return normally.
        std::abort();
    }
    return 0;
}
