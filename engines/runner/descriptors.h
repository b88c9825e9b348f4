#pragma once
// File descriptors as values: an owning descriptor, a pipe, the write loop every writer of a
// pipe needs, and the cut that keeps relayed text in whole UTF-8 characters. No Qt: both the
// framework's Process and the engine drivers start their children through these.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "library/util/output.h"

namespace loomset::engines {

// Owns one descriptor and closes it when it goes away.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        reset(std::exchange(o.fd_, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    void reset(int fd = -1);
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A pipe whose two ends are closed on exec (a child gets only the copies it is handed).
struct Pipe {
    Fd read;
    Fd write;
    // Throws OSError "CONTEXT: reason", the reason taken at once on the calling thread.
    static Pipe make(const std::string& context);
};

// Writes all of `bytes`; false when the reader is gone or the descriptor fails.
bool write_all(int fd, std::string_view bytes);

// Length of the longest prefix of `text` that ends on a whole UTF-8 character, so that text
// relayed in chunks never splits one.
std::size_t utf8_complete_prefix(std::string_view text);

// A sink that writes straight to a file descriptor. A child whose stream goes to such a sink
// gets the descriptor itself, so its output takes no detour through this process.
class FdSink : public OutputSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view text) override;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace loomset::engines
