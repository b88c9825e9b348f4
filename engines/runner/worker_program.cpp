/*
 * Builds the ProgramCall for one worker job and blocks in run_program until the worker ends; a
 * non-zero exit comes back as a ProgramExit, not an exception.
 */
#include "engines/runner/worker_program.h"

#include <cstdlib>

#include "library/util/resources.h"

namespace loomset::engines {

std::filesystem::path worker_program() {
    // An empty value counts as unset. posix_spawn does no PATH search, so a bare name is not
    // looked up there.
    if (const char* env = std::getenv("LOOMSET_WORKER"); env && *env) return env;
    return executable_dir() / "loomset-worker";
}

ProgramExit run_worker_job(const std::string& job, const std::vector<std::string>& arguments,
                           const std::shared_ptr<OutputSink>& log,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::function<void()>& check, const std::shared_ptr<OutputSink>& output) {
    ProgramCall call;
    call.program = worker_program();
    call.arguments = {"--job", job};
    call.arguments.insert(call.arguments.end(), arguments.begin(), arguments.end());
    // A null sink passed to to_sink would inherit the stream, so the output sink is chosen
    // explicitly.
    call.output = output ? StreamTarget::to_sink(output) : StreamTarget::output();
    call.error = StreamTarget::to_sink(log);
    call.own_process_group = true;
    call.environment = environment;
    return run_program(call, check);
}

}  // namespace loomset::engines
