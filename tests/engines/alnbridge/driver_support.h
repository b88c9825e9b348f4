#pragma once
// Helpers of the driver tests: a sink that keeps what it gets, and running an outside
// command to a string.

#include <mutex>
#include <string>
#include <vector>

#include "engines/runner/program_run.h"
#include "library/util/output.h"

namespace loomset::testing {

class StringSink : public OutputSink {
public:
    void write(std::string_view text) override {
        std::lock_guard lock(m_);
        text_.append(text);
    }
    std::string text() const {
        std::lock_guard lock(m_);
        return text_;
    }

private:
    mutable std::mutex m_;
    std::string text_;
};

// Standard output of `program arguments...`; its standard error is dropped.
inline std::string command_output(const std::string& program, const std::vector<std::string>& arguments) {
    auto sink = std::make_shared<StringSink>();
    engines::ProgramCall call;
    call.program = program;
    call.arguments = arguments;
    call.output = engines::StreamTarget::to_sink(sink);
    call.error = engines::StreamTarget::discard();
    engines::run_program_checked(call);
    return sink->text();
}

}  // namespace loomset::testing
