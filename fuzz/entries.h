#pragma once
// Entry points for fuzzing: each feeds outside bytes to one reader of the library, writes
// what was read back through a writer and reads that again, and checks that nothing was
// lost or changed on the way.
//
// Outcomes: bad input may be refused with one of the library's own error kinds (that is a
// reader doing its job). Anything else is a Finding: another exception, an InternalError, a
// file written by us that our reader refuses or reads differently.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loomset::fuzz {

class Finding : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

using Entry = void (*)(std::string_view data);

// Every entry, by the name of its fuzz target.
const std::vector<std::pair<std::string, Entry>>& entries();
// The entry of that name; nullptr when there is none.
Entry find_entry(std::string_view name);

// Runs `entry` on `data`. Returns normally when the data were read and written back
// faithfully, or refused with a library error; throws Finding otherwise.
void run_entry(Entry entry, std::string_view data);

}  // namespace loomset::fuzz
