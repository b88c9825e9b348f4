#pragma once
// The child side of a worker job: runs one named job and reports its result or its error,
// over the protocol's control and data channels (common/worker/protocol.h) or, without them,
// through the exit code and a "KIND: message" line on standard error.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace loomset::worker {

// A job takes its argument words and returns its result as JSON text ("null" for none).
using Job = std::function<std::string(const std::vector<std::string>& arguments)>;
using JobTable = std::map<std::string, Job>;

// Makes SIGTERM, SIGINT and SIGHUP request a cancel (engines::request_cancel) instead of
// ending the process at once, so that a job stops its engine and removes its temporary
// folders; the process also gets SIGTERM when the process that started it dies.
void install_cancel_handlers();

// Runs `name` from `jobs`. With `protocol`: the word and the result or error go to the
// control and data descriptors, exit code 0. Without: exit code 0 on success, 1 on error.
int run_job(const JobTable& jobs, const std::string& name, const std::vector<std::string>& arguments,
            bool protocol);

// Parses `--protocol --job NAME ARGS...` or `--job NAME ARGS...` after the program name;
// returns -1 when argv is not a job call, else the job's exit code.
int run_job_command_line(const JobTable& jobs, int argc, char** argv);

}  // namespace loomset::worker
