#pragma once
// The outlier test of an export's markers on a few threads beside the writer: each marker is
// handed over as it passes and tested while the writer goes on; the outcomes and the test's
// log are handed back in marker order, so any number of jobs gives the records of one.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engines/stray_finder/op_strayfinder.h"
#include "library/model/gene_series.h"

namespace loomset::gui::model {

class OutlierPool {
public:
    using Outcomes = std::map<std::string, engines::OpStrayfinder::Outcome>;

    OutlierPool(double iqr, int jobs);
    // Waits for the markers being tested; those not yet started are dropped (a cancelled run).
    ~OutlierPool();
    OutlierPool(const OutlierPool&) = delete;
    OutlierPool& operator=(const OutlierPool&) = delete;

    // Queues one marker (a gene with a column). Waits while a few markers per thread are queued
    // already, so the genes held back stay few and a cancel is not long delayed at the end.
    void submit(const GeneSeries& gene);
    // Hands the outcomes finished so far, in marker order, to `into` and prints their logs.
    void deliver(Outcomes& into);
    // Waits for every queued marker, then delivers.
    void finish(Outcomes& into);

private:
    struct Slot {
        GeneSeries gene;  // released once tested
        std::string name;
        engines::OpStrayfinder::Outcome outcome;
        std::string log;
        std::exception_ptr error;  // anything the test itself does not turn into a message
        bool done = false;
    };
    void run();

    double iqr_;
    std::size_t queue_limit_;
    std::mutex mutex_;
    std::condition_variable work_;               // a slot queued, or stopping
    std::condition_variable changed_;            // a slot done
    std::deque<std::shared_ptr<Slot>> queued_;   // not started, in marker order
    std::deque<std::shared_ptr<Slot>> ordered_;  // not delivered, in marker order
    std::size_t running_ = 0;                    // queued or being tested
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace loomset::gui::model
