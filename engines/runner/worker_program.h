#pragma once
// Locates the `loomset-worker` executable that runs one driver job in a child process.

#include <filesystem>
#include <string>
#include <vector>

#include "engines/runner/program_run.h"

namespace loomset::engines {

// The LOOMSET_WORKER environment variable when set, else "loomset-worker" beside the running
// executable (the build tree and an installation keep all programs in one folder).
std::filesystem::path worker_program();

// Runs `loomset-worker --job NAME ARGUMENTS...` to its end in a process group of its own, its
// printed output relayed into `output` (the output sink when null) and its standard error into `log`
// (inherited when absent). Returns how it ended; a cancel stops the whole group (Interrupted).
ProgramExit run_worker_job(const std::string& job, const std::vector<std::string>& arguments,
                           const std::shared_ptr<OutputSink>& log,
                           const std::vector<std::pair<std::string, std::string>>& environment = {},
                           const std::function<void()>& check = {},
                           const std::shared_ptr<OutputSink>& output = nullptr);

}  // namespace loomset::engines
