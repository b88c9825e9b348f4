// loomset-worker: runs one driver job for a parent process, or a driver from the console.

#include <iostream>
#include <string>
#include <vector>

#include "app/loomset-worker/console.h"
#include "app/loomset-worker/job_runner.h"
#include "app/loomset-worker/jobs.h"

// The job form is tried first. Only a negative code means the words were no job call; any other is
// the job's exit code.
int main(int argc, char** argv) {
    using namespace loomset::worker;
    int code = run_job_command_line(driver_jobs(), argc, argv);
    if (code >= 0) return code;
    // Drops the program name and the command. With no command the range is empty instead of
    // running past the end.
    std::vector<std::string> rest(argv + 1 + (argc > 1 ? 1 : 0), argv + argc);
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "mafft" || command == "fasttree") {
        // A job call installs these itself; a console command needs them before its engine starts,
        // so that Ctrl+C becomes a cancel request.
        install_cancel_handlers();
        return command == "mafft" ? console_mafft(rest) : console_fasttree(rest);
    }
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    std::cerr << (command.empty() ? "loomset-worker: a command is needed\n\n"
                                  : "loomset-worker: unknown command '" + command + "'\n\n")
              << kUsage;
    return 2;
}
