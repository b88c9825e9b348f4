#pragma once
// Running programs as users do: a shell command line, its exit code and its two outputs.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace loomset::testing {

struct Run {
    int status;  // exit code, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// The text in single quotes for the shell.
inline std::string shell_quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs `command` with the shell; standard error goes through a file in `dir`.
inline Run run_shell(const std::string& command, const TempDir& dir) {
    auto err_file = dir / "stderr.txt";
    std::string line = command + " 2>" + shell_quote(err_file.string());
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return {-1, "", "popen failed"};
    std::string out;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, read_file(err_file)};
}

}  // namespace loomset::testing
