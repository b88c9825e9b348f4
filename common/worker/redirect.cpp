/*
 * Swaps the process-wide output sink for the life of a scope. The constructors given a destination
 * install it through redirect_, whose reset in the destructor ends the redirection.
 */
#include "common/worker/redirect.h"

#include <cerrno>
#include <cstring>

#include "library/util/error.h"

namespace loomset::worker {

namespace {

void check_stream(std::string_view stream) {
    if (stream != "stdout") throw ValueError("Cannot redirect stream: '" + std::string(stream) + "'");
}

// The sink in force now, without changing it.
std::shared_ptr<OutputSink> current_sink() {
    // set_output_sink() hands back the sink it replaces, so reading the current one means taking
    // it out and putting it back.
    auto sink = set_output_sink(nullptr);
    set_output_sink(sink);
    return sink;
}

}  // namespace

FileSink::FileSink(const std::filesystem::path& path, const std::string& mode)
    : file_(std::fopen(path.c_str(), (mode + (mode.find('b') == std::string::npos ? "b" : "")).c_str())) {
    if (!file_) throw OSError("Cannot open " + path.string() + ": " + std::strerror(errno));
}

FileSink::~FileSink() {
    std::fclose(file_);
}

void FileSink::write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_);
}

void FileSink::flush() {
    std::fflush(file_);
}

ScopedRedirect::ScopedRedirect(std::string_view stream) : sink_(current_sink()) {
    check_stream(stream);
}

ScopedRedirect::ScopedRedirect(std::string_view stream, const std::filesystem::path& path,
                               const std::string& mode) {
    check_stream(stream);
    // Text still buffered in stdout was printed before the scope, so it goes out first.
    std::fflush(stdout);
    // A file that cannot be opened throws here, before redirect_ is set, so output stays where it
    // was.
    sink_ = std::make_shared<FileSink>(path, mode);
    redirect_.emplace(sink_);
}

ScopedRedirect::ScopedRedirect(std::string_view stream, std::shared_ptr<OutputSink> sink)
    : sink_(std::move(sink)) {
    check_stream(stream);
    std::fflush(stdout);
    redirect_.emplace(sink_);
}

ScopedRedirect::~ScopedRedirect() {
    redirect_.reset();
    // Someone may still hold stream(), which delays the closing of the file; flushing makes its
    // text readable now.
    if (auto* file = dynamic_cast<FileSink*>(sink_.get())) file->flush();
}

}  // namespace loomset::worker
