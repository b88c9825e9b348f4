#include "library/writers/staged_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "library/util/error.h"

namespace loomset {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_os_error(int code, const fs::path& path) {
    throw OSError(std::string(std::strerror(code)) + ": '" + path.string() + "'");
}

std::string random_suffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix;
    auto bits = generator();
    for (int i = 0; i < 12; ++i, bits >>= 4)
        suffix.push_back(kDigits[bits & 0xF]);
    return suffix;
}

// Creates a fresh file or folder under a hidden name next to `destination`. The mode
// leaves permissions to the umask, as for any file the user creates.
fs::path create_beside(const fs::path& destination, bool directory) {
    fs::path folder = destination.parent_path();
    if (folder.empty()) folder = ".";
    for (;;) {
        fs::path candidate = folder / ("." + destination.filename().string() + ".loomset-" + random_suffix());
        int status = 0;
        if (directory) {
            status = ::mkdir(candidate.c_str(), 0777);
        } else {
            status = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (status >= 0) status = ::close(status);
        }
        if (status == 0) return candidate;
        // The folder's own problem (missing, not a folder, read-only, full) is reported
        // against the path the user chose, as opening it directly would be.
        if (errno != EEXIST) throw_os_error(errno, destination);
    }
}

fs::path without_trailing_separator(fs::path path) {
    if (!path.has_filename() && path.has_parent_path() && path.parent_path() != path)
        path = path.parent_path();
    return path;
}

}  // namespace

StagedOutput::StagedOutput(fs::path destination, FileType type)
    : destination_(without_trailing_separator(std::move(destination))),
      directory_(type == FileType::Directory) {
    if (destination_.empty()) throw_os_error(ENOENT, destination_);
    std::error_code ec;
    auto status = fs::status(destination_, ec);
    if (directory_ && fs::exists(status) && !fs::is_directory(status)) throw_os_error(ENOTDIR, destination_);
    if (!directory_ && fs::is_directory(status)) throw_os_error(EISDIR, destination_);
    staged_ = create_beside(destination_, directory_);
}

StagedOutput::~StagedOutput() {
    if (committed_) return;
    std::error_code ec;
    fs::remove_all(staged_, ec);
}

void StagedOutput::commit() {
    if (committed_) return;
    std::error_code ec;
    if (directory_ && fs::is_directory(destination_, ec)) {
        move_entries_into_destination();
    } else if (std::rename(staged_.c_str(), destination_.c_str()) != 0) {
        throw_os_error(errno, destination_);
    }
    committed_ = true;
}

void StagedOutput::move_entries_into_destination() {
    std::vector<fs::path> entries;
    std::error_code listed;
    for (fs::directory_iterator it(staged_, listed), end; !listed && it != end; it.increment(listed))
        entries.push_back(it->path());
    if (listed) throw_os_error(listed.value(), destination_);
    // A folder in the way would stop the move halfway; find it before moving anything.
    for (const auto& entry : entries) {
        std::error_code ec;
        fs::path target = destination_ / entry.filename();
        if (fs::is_directory(fs::symlink_status(target, ec))) throw_os_error(EISDIR, target);
    }
    for (const auto& entry : entries) {
        fs::path target = destination_ / entry.filename();
        if (std::rename(entry.c_str(), target.c_str()) != 0) throw_os_error(errno, target);
    }
    std::error_code ec;
    fs::remove(staged_, ec);
}

void StagedOutput::rethrow_for_destination() const {
    try {
        throw;
    } catch (Error& e) {
        // Every kind, with what it carries: the user never sees the hidden temporary's name.
        e.replace_in_message(staged_.string(), destination_.string());
        throw;
    }
}

}  // namespace loomset
