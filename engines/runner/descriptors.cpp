/*
 * Owns and feeds POSIX descriptors: closing on replacement, pipe creation, complete writes, and
 * finding where a chunk of UTF-8 can be cut without splitting a character.
 */
#include "engines/runner/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "library/util/error.h"

namespace loomset::engines {

void Fd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

Pipe Pipe::make(const std::string& context) {
    int p[2];
    // Close-on-exec is set as the pipe is created, so no program started meanwhile inherits an
    // end; a stray write end would keep the reader from seeing end of file.
    if (::pipe2(p, O_CLOEXEC) != 0) throw OSError(context + ": " + std::strerror(errno));
    return {Fd(p[0]), Fd(p[1])};
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may accept only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::size_t utf8_complete_prefix(std::string_view text) {
    std::size_t n = text.size();
    // Look back at most three bytes for the lead byte of a possibly unfinished character.
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        auto c = static_cast<unsigned char>(text[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        std::size_t need = c < 0x80             ? 1
                           : (c & 0xE0) == 0xC0 ? 2
                           : (c & 0xF0) == 0xE0 ? 3
                           : (c & 0xF8) == 0xF0 ? 4
                                                : 1;
        // Text ending in E2 82 stops at back = 2 with need = 3, so those two bytes are left out.
        return back < need ? n - back : n;
    }
    return n;
}

void FdSink::write(std::string_view text) {
    write_all(fd_, text);  // a closed log must not end the work
}

}  // namespace loomset::engines
