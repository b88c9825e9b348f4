#pragma once
// Writing an output beside its destination and moving it into place only when complete,
// so that a failed or cancelled export never leaves a half-written file where the user
// expects a finished one, and never destroys the file it was meant to replace.

#include <filesystem>
#include <string>

#include "library/files/file_types.h"

namespace loomset {

class StagedOutput {
public:
    // Checks the destination and creates the hidden temporary beside it: a file (for
    // `File` and `ZipArchive`) or a folder (for `Directory`). Fails with OSError naming
    // `destination` when its folder is missing or unwritable, when a file is wanted and a
    // folder stands there, or when a folder is wanted and a file stands there.
    StagedOutput(std::filesystem::path destination, FileType type);
    // Removes the temporary unless commit() succeeded.
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Where the writer writes.
    const std::filesystem::path& path() const { return staged_; }
    const std::filesystem::path& destination() const { return destination_; }

    // Moves the finished output into place: a file replaces the destination; a folder
    // becomes the destination, or, when the destination folder exists, each of its files
    // replaces the file of that name there and the other files stay.
    void commit();

    // Runs `write` on the staged path and commits; an error of any loomset kind is raised
    // again with the staged path replaced by the destination in its message (other
    // exceptions pass unchanged).
    template <class F>
    void run(F&& write) {
        try {
            write(staged_);
            commit();
        } catch (...) {
            rethrow_for_destination();
        }
    }

private:
    [[noreturn]] void rethrow_for_destination() const;
    void move_entries_into_destination();
    std::filesystem::path destination_;
    std::filesystem::path staged_;
    bool directory_ = false;
    bool committed_ = false;
};

}  // namespace loomset
