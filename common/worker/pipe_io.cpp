/*
 * Carries text over one pipe descriptor as framed messages. Incoming bytes gather in one buffer
 * until a whole message can be cut out; text that a sized read leaves over waits in a second one
 * for the next read.
 */
#include "common/worker/pipe_io.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/worker/protocol.h"

namespace loomset::worker {

PipeIO::PipeIO(int fd, std::string mode) : fd_(fd), mode_(std::move(mode)), owner_(::getpid()) {
    if (mode_ != "r" && mode_ != "w") throw ValueError("Invalid mode: '" + mode_ + "'");
}

PipeIO::~PipeIO() {
    close();
}

void PipeIO::write(std::string_view text) {
    if (mode_ != "w") throw UnsupportedOperation("not writable");
    if (fd_ < 0) throw ValueError("I/O operation on closed pipe");
    if (!protocol::send_message(fd_, text)) throw OSError("Cannot write to the pipe: the reader is gone");
}

void PipeIO::writelines(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        write(line + "\n");
}

bool PipeIO::receive(std::string& message) {
    while (true) {
        // Looked at before reading, since one read may bring several messages and another could
        // block while one is already complete.
        if (auto m = protocol::take_message(raw_)) {
            message = std::move(*m);
            return true;
        }
        char buf[65536];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // The end of the pipe and a read error both count as the end.
        if (n <= 0) return false;
        raw_.append(buf, static_cast<std::size_t>(n));
    }
}

std::string PipeIO::read(long size) {
    if (mode_ != "r") throw UnsupportedOperation("not readable");
    if (fd_ < 0) throw ValueError("I/O operation on closed pipe");
    if (owner_ != ::getpid()) {  // a copy in another process: what was buffered here is not its own
        buffer_.clear();
        raw_.clear();
        owner_ = ::getpid();
    }
    std::string message;
    if (size < 0) {
        if (!buffer_.empty()) return std::exchange(buffer_, {});
        return receive(message) ? message : std::string();
    }
    // With "abc" and "defg" arriving, read(5) returns "abcde" and keeps "fg" for the next call.
    while (buffer_.size() < static_cast<std::size_t>(size) && receive(message))
        buffer_ += message;
    std::string out = buffer_.substr(0, static_cast<std::size_t>(size));
    buffer_.erase(0, out.size());
    return out;
}

void PipeIO::close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the pipe closed, so the destructor won't close a descriptor number that has since been
    // reused.
    fd_ = -1;
}

}  // namespace loomset::worker
