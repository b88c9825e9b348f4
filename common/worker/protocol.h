#pragma once
// The protocol between a Process (parent) and the loomset-worker child running one job.
// Header-only and free of Qt, so the child links neither Qt nor the framework, only the
// engines' runner.
//
// Descriptors in the child:
//   0  in       read end of a pipe whose write end the parent closed: reading ends at once
//   1  out      the child's standard output, relayed as text
//   2  err      the child's standard error, relayed as text
//   3  control  one word, "RESULT" or "EXCEPTION", as a message
//   4  data     after RESULT: one message, the result as JSON text;
//               after EXCEPTION: three messages, the error's kind, its message and its trace
// The child is started as `loomset-worker --protocol --job NAME ARGUMENTS...`, in a process
// group of its own. A message is framed as its length in decimal digits, a line feed, then
// the bytes. Exit code 0 after either word; anything else means the job could not report.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engines/runner/descriptors.h"

namespace loomset::worker::protocol {

inline constexpr int kControlFd = 3;
inline constexpr int kDataFd = 4;
inline constexpr std::string_view kResult = "RESULT";
inline constexpr std::string_view kException = "EXCEPTION";

inline std::string frame(std::string_view message) {
    std::string out = std::to_string(message.size());
    out.push_back('\n');
    out.append(message);
    return out;
}

inline bool send_message(int fd, std::string_view message) {
    return engines::write_all(fd, frame(message));
}

// Takes the first whole message off the front of `buffer`; nothing while it is incomplete.
// A malformed length makes the rest of the buffer unreadable: it is dropped.
inline std::optional<std::string> take_message(std::string& buffer) {
    auto eol = buffer.find('\n');
    if (eol == std::string::npos) return std::nullopt;
    std::size_t size = 0;
    if (eol == 0 || eol > 19) {
        buffer.clear();
        return std::nullopt;
    }
    for (std::size_t i = 0; i < eol; ++i) {
        char c = buffer[i];
        if (c < '0' || c > '9') {
            buffer.clear();
            return std::nullopt;
        }
        size = size * 10 + static_cast<std::size_t>(c - '0');
    }
    if (buffer.size() - eol - 1 < size) return std::nullopt;
    std::string message = buffer.substr(eol + 1, size);
    buffer.erase(0, eol + 1 + size);
    return message;
}

inline std::vector<std::string> take_messages(std::string& buffer) {
    std::vector<std::string> out;
    while (auto m = take_message(buffer))
        out.push_back(std::move(*m));
    return out;
}

}  // namespace loomset::worker::protocol
