/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "library/util/temporary_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "library/util/error.h"

namespace loomset {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it gets a writable copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw OSError("Cannot create a temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = fs::path(buf.data());
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace loomset
