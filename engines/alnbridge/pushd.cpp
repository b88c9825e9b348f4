/*
 * Switches the working directory on construction and back on destruction.
 */
#include "engines/alnbridge/pushd.h"

#include <system_error>

namespace loomset::engines {

namespace fs = std::filesystem;

pushd::pushd(const fs::path& directory) : previous_(fs::current_path()) {
    fs::current_path(directory);
}

pushd::~pushd() {
    std::error_code ec;
    // Passing ec keeps a failed restore from throwing, which would terminate the process here.
    fs::current_path(previous_, ec);
}

}  // namespace loomset::engines
