#include "fuzz/entries.h"

#include <typeinfo>

#include "fuzz/fuzz_support.h"
#include "library/util/output.h"

namespace loomset::fuzz {

void fuzz_detect_file(std::string_view data);
void fuzz_detect_zip(std::string_view data);
void fuzz_fasta(std::string_view data);
void fuzz_phylip(std::string_view data);
void fuzz_ali(std::string_view data);
void fuzz_tab(std::string_view data);
void fuzz_nexus_tokenizer(std::string_view data);
void fuzz_nexus(std::string_view data);
void fuzz_zip(std::string_view data);

namespace {

// Readers print notes (unknown NEXUS commands, ...): not wanted on the fuzzer's screen.
class Silence : public OutputSink {
public:
    void write(std::string_view) override {}
};

}  // namespace

const std::vector<std::pair<std::string, Entry>>& entries() {
    static const std::vector<std::pair<std::string, Entry>> list = {
        {"detect_file", fuzz_detect_file},
        {"detect_zip", fuzz_detect_zip},
        {"fasta", fuzz_fasta},
        {"phylip", fuzz_phylip},
        {"ali", fuzz_ali},
        {"tab", fuzz_tab},
        {"nexus_tokenizer", fuzz_nexus_tokenizer},
        {"nexus", fuzz_nexus},
        {"zip", fuzz_zip},
    };
    return list;
}

Entry find_entry(std::string_view name) {
    for (const auto& [entry_name, entry] : entries())
        if (entry_name == name) return entry;
    return nullptr;
}

void run_entry(Entry entry, std::string_view data) {
    static const auto silence = std::make_shared<Silence>();
    auto quiet = redirect(silence);
    try {
        entry(data);
    } catch (const Finding&) {
        throw;
    } catch (const InternalError& e) {
        throw Finding(std::string("InternalError: ") + e.what());
    } catch (const Error&) {
        // Refused with one of the library's own kinds: what a reader should do with bad input.
    } catch (const std::exception& e) {
        throw Finding(std::string("exception outside the library's kinds (") + typeid(e).name() +
                      "): " + e.what());
    } catch (...) {
        throw Finding("exception of an unknown type");
    }
    // Whether the data were refused or written, no output stays half made.
    Scratch::expect_no_staged_leftovers();
}

}  // namespace loomset::fuzz
