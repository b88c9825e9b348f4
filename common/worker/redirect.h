#pragma once
// A scope during which the program's standard output (the process-wide output sink of
// library/util/output.h, which every print() goes through) goes somewhere else:
//   - no destination: nothing changes; stream() is the current sink;
//   - a path: the file is opened with `mode` ("w" replaces, "a" appends) and closed after;
//   - a sink: used as it is.
// Leaving the scope, also by an error, restores the previous sink. Process-wide: while it
// lasts, everything printed anywhere goes to the destination.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/util/output.h"

namespace loomset::worker {

class ScopedRedirect {
public:
    // `stream` names the redirected stream; only "stdout" (the output sink) exists.
    explicit ScopedRedirect(std::string_view stream = "stdout");
    ScopedRedirect(std::string_view stream, const std::filesystem::path& path, const std::string& mode = "w");
    ScopedRedirect(std::string_view stream, std::shared_ptr<OutputSink> sink);
    ~ScopedRedirect();
    ScopedRedirect(const ScopedRedirect&) = delete;
    ScopedRedirect& operator=(const ScopedRedirect&) = delete;

    // The sink in force within the scope (null: standard output itself).
    std::shared_ptr<OutputSink> stream() const { return sink_; }

private:
    std::shared_ptr<OutputSink> sink_;
    std::optional<Redirect> redirect_;
};

// Flushes and closes its file when it goes away.
class FileSink : public OutputSink {
public:
    FileSink(const std::filesystem::path& path, const std::string& mode);
    ~FileSink() override;
    void write(std::string_view text) override;
    void flush();

private:
    std::FILE* file_;
};

}  // namespace loomset::worker
