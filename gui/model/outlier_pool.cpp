/*
 * Tests markers for outliers on worker threads and hands the results back in the order submitted.
 * Each slot sits in two deques at once: workers take from one in any timing, while delivery stops
 * at the first unfinished slot of the other. One mutex guards both deques, the counter and the
 * flags; the test itself runs outside it.
 */
#include "gui/model/outlier_pool.h"

#include <algorithm>

#include "library/util/output.h"

namespace loomset::gui::model {

// With 4 jobs there are 4 threads and room for 8 waiting slots; 0 or less counts as one job, with
// room for 2.
OutlierPool::OutlierPool(double iqr, int jobs)
    : iqr_(iqr), queue_limit_(2 * static_cast<std::size_t>(std::max(1, jobs))) {
    threads_.reserve(static_cast<std::size_t>(std::max(1, jobs)));
    for (int t = 0; t < std::max(1, jobs); ++t)
        threads_.emplace_back([this] { run(); });
}

OutlierPool::~OutlierPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Dropped slots never reach a worker, so they leave the count here.
        running_ -= queued_.size();
        queued_.clear();
    }
    work_.notify_all();
    changed_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void OutlierPool::run() {
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            if (queued_.empty()) return;
            slot = std::move(queued_.front());
            queued_.pop_front();
        }
        changed_.notify_all();  // room in the queue
        try {
            slot->outcome = engines::OpStrayfinder::test(slot->gene, iqr_, &slot->log);
        } catch (...) {
            slot->error = std::current_exception();
        }
        // The slot may wait long behind a slower marker, so its sequences go now.
        slot->gene = GeneSeries();
        {
            std::lock_guard lock(mutex_);
            // Setting this under the mutex makes the outcome, log and error, written without it,
            // visible to the delivering thread.
            slot->done = true;
            --running_;
        }
        changed_.notify_all();
    }
}

void OutlierPool::submit(const GeneSeries& gene) {
    auto slot = std::make_shared<Slot>();
    slot->gene = gene;
    slot->name = gene.column().name();
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || queued_.size() < queue_limit_; });
        queued_.push_back(slot);
        ++running_;
        ordered_.push_back(std::move(slot));
    }
    work_.notify_one();
}

void OutlierPool::deliver(Outcomes& into) {
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard lock(mutex_);
            if (ordered_.empty() || !ordered_.front()->done) return;
            slot = std::move(ordered_.front());
            ordered_.pop_front();
        }
        // Printed here, on the writer's thread, so the log reads marker after marker as before.
        if (!slot->log.empty()) write_output(slot->log);
        // The slot has already left the queue, so a later call goes on with the next marker.
        if (slot->error) std::rethrow_exception(slot->error);
        into[slot->name] = std::move(slot->outcome);
    }
}

void OutlierPool::finish(Outcomes& into) {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return running_ == 0; });
    }
    deliver(into);
}

}  // namespace loomset::gui::model
