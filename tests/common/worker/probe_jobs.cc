// loomset-worker-probe: a child for the Process tests, speaking the worker protocol with
// jobs that misbehave on purpose. Built only with the tests (not globbed: .cc).

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/loomset-worker/job_runner.h"
#include "engines/runner/program_run.h"
#include "library/util/error.h"
#include "library/util/output.h"

extern char** environ;

namespace {

using loomset::ValueError;
using Args = std::vector<std::string>;

void out(const std::string& text) {
    loomset::write_output(text);
}
void err(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}
// Sleeps up to `ms`, ending early with Interrupted when a cancel arrives.
void nap(long ms) {
    for (long t = 0; t < ms; t += 10) {
        loomset::engines::throw_if_cancelled();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q.push_back('\\');
        q.push_back(c);
    }
    return q + "\"";
}

const loomset::worker::JobTable jobs = {
    {"echo",
     [](const Args& a) {
         std::string list = "[";
         for (std::size_t i = 0; i < a.size(); ++i) {
             out("out:" + a[i] + "\n");
             err("err:" + a[i] + "\n");
             list += (i ? "," : "") + quoted(a[i]);
         }
         return list + "]";
     }},
    {"fail", [](const Args&) -> std::string { throw ValueError("probe failure"); }},
    {"crash",
     [](const Args&) -> std::string {
         out("about to crash\n");
         ::raise(SIGSEGV);
         return "null";
     }},
    {"exit",
     [](const Args& a) -> std::string {
         std::fflush(stdout);
         ::_exit(std::stoi(a.at(0)));
     }},
    {"flood",
     [](const Args& a) {
         long bytes = std::stol(a.at(0));
         std::string line(99, 'x');
         line.push_back('\n');
         for (long n = 0; n < bytes; n += 100) {
             out(line);
             if (n % 1000 == 0) err(line);
         }
         return std::to_string(bytes);
     }},
    // Prints a burst right before returning, so output and the result race.
    {"late",
     [](const Args& a) {
         int lines = std::stoi(a.at(0));
         for (int i = 0; i < lines; ++i)
             out("late " + std::to_string(i) + "\n");
         return std::to_string(lines);
     }},
    {"sleep",
     [](const Args& a) {
         out("sleeping\n");
         nap(std::stol(a.at(0)));
         return std::string("\"woke\"");
     }},
    // Ignores the polite stop: only the forced kill ends it.
    {"deaf",
     [](const Args& a) {
         ::signal(SIGTERM, SIG_IGN);
         out("deaf\n");
         std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(a.at(0))));
         return std::string("\"woke\"");
     }},
    // Starts a grandchild that would outlive it, prints its id, then sleeps or dies.
    {"orphan",
     [](const Args& a) {
         pid_t pid = 0;
         char sleep_cmd[] = "sleep";
         char seconds[] = "30";
         char* argv[] = {sleep_cmd, seconds, nullptr};
         if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) != 0)
             throw ValueError("cannot start sleep");
         out("grandchild " + std::to_string(pid) + "\n");
         if (a.at(0) == "die") ::raise(SIGKILL);
         nap(30000);
         return std::string("null");
     }},
    {"stdin",
     [](const Args&) {
         char buf[256];
         std::size_t total = 0;
         while (std::size_t n = std::fread(buf, 1, sizeof buf, stdin))
             total += n;
         return std::to_string(total);
     }},
    // Makes a folder under TMPDIR, prints its path, then sleeps.
    {"tmpdir",
     [](const Args& a) {
         auto dir = std::filesystem::temp_directory_path() / "probe_folder";
         std::filesystem::create_directories(dir);
         out("folder " + dir.string() + "\n");
         nap(std::stol(a.at(0)));
         return std::string("null");
     }},
    {"utf8",
     [](const Args&) {
         // Written one byte at a time so every character is split across writes.
         std::string text = "Ünïcödé ✓ 𝔸\n";
         for (char c : text) {
             std::fputc(c, stdout);
             std::fflush(stdout);
         }
         return std::string("null");
     }},
};

}  // namespace

int main(int argc, char** argv) {
    int code = loomset::worker::run_job_command_line(jobs, argc, argv);
    return code < 0 ? 2 : code;
}
