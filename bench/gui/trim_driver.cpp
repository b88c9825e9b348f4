// The program side of bench/gui-trim: loads the FASTA markers of a folder into the wizard's
// model, marks them all for trimming and runs model::run_trim with Colsieve at its defaults,
// with 1 job and with 2, alternately, on a worker thread while a 10 ms timer runs on the main
// thread's event loop, as the step's worker does beside the window's thread.
// Prints "trim-probe JOBS SECONDS STALL_MS MARKERS" per run: STALL_MS is the longest gap
// between the timer's firings while the work ran.
//
//   gui_trim_driver DIR RUNS

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "gui/model/concatenation.h"
#include "gui/model/file_info.h"
#include "gui/model/trim_options.h"
#include "gui/model/trim_run.h"
#include "library/util/output.h"

namespace {

using namespace loomset::gui::model;

class Discard : public loomset::OutputSink {
public:
    void write(std::string_view) override {}
};

struct Run {
    double seconds = 0;
    qint64 stall = 0;
    std::size_t markers = 0;
};

Run trim(const Concatenation& data, int jobs) {
    MarkerCache cache("concat_trim_cache_");
    auto request = trim_request(
        data, cache, [](const Charset&) { return false; }, nullptr, std::string(kMethodGblocks),
        gblocks_option_dict({}));
    request.jobs = jobs;
    Run run;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        run.stall = std::max(run.stall, now - last);
        last = now;
    });
    std::atomic<bool> finished{false};
    std::exception_ptr error;
    clock.start();
    ticks.start();
    std::thread worker([&] {
        try {
            run.markers = run_trim(request, cache, {}, {});
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    worker.join();
    run.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    ticks.stop();
    if (error) std::rethrow_exception(error);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gui_trim_driver DIR RUNS\n");
        return 2;
    }
    auto quiet = loomset::redirect(std::make_shared<Discard>());
    Concatenation data;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".fas") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files)
        data.add_file(file_info_from_path(path, data.samples));
    for (const auto& [name, charset] : data.charsets())
        charset->trimmed = true;
    const int runs = std::atoi(argv[2]);
    for (int i = 0; i < runs; ++i)
        for (int jobs : {1, 2}) {
            const Run run = trim(data, jobs);
            std::printf("trim-probe %d %.3f %lld %zu\n", jobs, run.seconds, static_cast<long long>(run.stall),
                        run.markers);
            std::fflush(stdout);
        }
    return 0;
}
