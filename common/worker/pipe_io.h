#pragma once
// A text stream over one pipe end, one message per write (framed as in protocol.h), for code
// that talks to a child over an extra pipe. Free of Qt.

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "library/util/error.h"

namespace loomset::worker {

LOOMSET_ERROR_KIND(UnsupportedOperation, Error);

class PipeIO {
public:
    // `mode` is "r" or "w"; anything else: ValueError "Invalid mode: '{mode}'". Takes over `fd`.
    PipeIO(int fd, std::string mode);
    ~PipeIO();
    PipeIO(const PipeIO&) = delete;
    PipeIO& operator=(const PipeIO&) = delete;

    // Sends `text` as one message ("not writable" in read mode).
    void write(std::string_view text);
    // Sends each line and a line feed, one message per line.
    void writelines(const std::vector<std::string>& lines);
    // Without a size (or a negative one): the buffered text if any, else the next message.
    // With a size: receives until `size` bytes are buffered (or the pipe ends) and returns the
    // first `size`, keeping the rest. "" at the end. "not readable" in write mode.
    std::string read(long size = -1);
    // Writes are never buffered: nothing to send.
    void flush() {}
    void close();
    int fileno() const { return fd_; }
    bool closed() const { return fd_ < 0; }

private:
    // Next message; false at the end of the pipe.
    bool receive(std::string& message);

    int fd_;
    std::string mode_;
    std::string buffer_;  // received text not yet read
    std::string raw_;     // bytes of a message not yet complete
    pid_t owner_;         // process that filled the buffer
};

}  // namespace loomset::worker
