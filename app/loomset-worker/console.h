#pragma once
// Console entries of the drivers: `loomset-worker mafft ...` and `loomset-worker fasttree ...`.

#include <string>
#include <vector>

namespace loomset::worker {

extern const char* const kUsage;

// Returns the process exit code.
int console_mafft(const std::vector<std::string>& arguments);
int console_fasttree(const std::vector<std::string>& arguments);

}  // namespace loomset::worker
