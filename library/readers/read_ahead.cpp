#include "library/readers/read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace loomset {

namespace {

// Threads kept between reads: a read of a small folder or archive would otherwise pay for
// starting and ending its threads, which can cost more than parsing a few small files.
// Every task gets a thread at once (a waiting one, else a new one), so a reader blocked on
// its consumer never holds up another reader's task. Never destroyed: waiting threads may
// still be parked on it when the program ends.
class Workers {
public:
    static Workers& shared() {
        static Workers* workers = new Workers;
        return *workers;
    }

    void run(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        // Started before the task is queued: if no thread can be started, nothing changed.
        if (tasks_.size() >= waiting_) {
            std::thread([this] { serve(); }).detach();
            ++waiting_;  // the new thread counts as waiting until it takes a task
        }
        tasks_.push_back(std::move(task));
        available_.notify_one();
    }

private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            available_.wait(lock, [&] { return !tasks_.empty(); });
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            --waiting_;
            lock.unlock();
            task();
            task = nullptr;  // drop what the task holds before waiting again
            lock.lock();
            ++waiting_;
        }
    }

    std::mutex mutex_;  // guards everything below
    std::condition_variable available_;
    std::deque<std::function<void()>> tasks_;
    std::size_t waiting_ = 0;  // threads that are waiting for a task or about to take one
};

class ReadAhead : public std::enable_shared_from_this<ReadAhead> {
public:
    ReadAhead(std::size_t count, std::function<std::vector<GeneSeries>(std::size_t)> parse, std::size_t depth,
              std::size_t workers)
        : count_(count),
          parse_(std::move(parse)),
          depth_(depth == 0 ? 1 : depth),
          workers_(std::min(workers == 0 ? 1 : workers, count == 0 ? 1 : count)) {}

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Asks the workers to stop and waits until they have finished the files they are parsing.
    void stop() {
        std::unique_lock lock(mutex_);
        stop_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return running_ == 0; });
    }

    std::optional<GeneSeries> next() {
        // The genes of one item are handed out one at a time, in order.
        while (pending_.empty()) {
            auto genes = next_item();
            if (!genes) return std::nullopt;
            pending_ = std::move(*genes);
            std::reverse(pending_.begin(), pending_.end());
        }
        GeneSeries gene = std::move(pending_.back());
        pending_.pop_back();
        return gene;
    }

private:
    using Result = std::variant<std::monostate, std::vector<GeneSeries>, std::exception_ptr>;

    std::optional<std::vector<GeneSeries>> next_item() {
        Result result;
        {
            std::unique_lock lock(mutex_);
            if (handed_ == count_) return std::nullopt;
            if (!started_) {
                started_ = true;
                // Each worker holds the state, so it outlives them whatever happens. A worker
                // counts once it is sure to run (it cannot end before the lock is let go).
                for (std::size_t i = 0; i < workers_; ++i) {
                    Workers::shared().run([self = shared_from_this()] { self->run(); });
                    ++running_;
                }
            }
            changed_.wait(lock, [&] { return ready_.contains(handed_); });
            auto found = ready_.find(handed_);
            result = std::move(found->second);
            ready_.erase(found);
            ++handed_;
        }
        changed_.notify_all();
        if (auto* error = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*error);
        return std::move(std::get<std::vector<GeneSeries>>(result));
    }

    void run() {
        for (;;) {
            std::size_t item;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock,
                              [&] { return stop_ || next_item_ == count_ || next_item_ < handed_ + depth_; });
                if (stop_ || next_item_ == count_) {
                    --running_;
                    changed_.notify_all();
                    return;
                }
                item = next_item_++;
            }
            Result result;
            try {
                result = parse_(item);
            } catch (...) {
                result = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                ready_.emplace(item, std::move(result));
            }
            changed_.notify_all();
        }
    }

    const std::size_t count_;
    const std::function<std::vector<GeneSeries>(std::size_t)> parse_;
    std::vector<GeneSeries> pending_;  // the rest of the item being handed out, last first (consumer only)
    const std::size_t depth_;
    const std::size_t workers_;

    std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::map<std::size_t, Result> ready_;  // parsed, not yet handed out
    std::size_t next_item_ = 0;            // the next item a worker takes
    std::size_t handed_ = 0;               // items handed out so far
    bool started_ = false;
    std::size_t running_ = 0;  // workers that have not returned yet
    bool stop_ = false;
};

// Owned by the generator: dropping the generator stops the reading.
class StopOnDrop {
public:
    explicit StopOnDrop(std::shared_ptr<ReadAhead> state) : state_(std::move(state)) {}
    StopOnDrop(const StopOnDrop&) = delete;
    StopOnDrop& operator=(const StopOnDrop&) = delete;
    ~StopOnDrop() { state_->stop(); }
    ReadAhead& operator*() const { return *state_; }

private:
    std::shared_ptr<ReadAhead> state_;
};

}  // namespace

GeneStream::Generator read_ahead(std::size_t count, std::function<GeneSeries(std::size_t)> parse,
                                 std::size_t depth, std::size_t workers) {
    return read_ahead_each(
        count,
        [parse = std::move(parse)](std::size_t i) {
            std::vector<GeneSeries> genes;
            genes.push_back(parse(i));
            return genes;
        },
        depth, workers);
}

GeneStream::Generator read_ahead_each(std::size_t count,
                                      std::function<std::vector<GeneSeries>(std::size_t)> parse,
                                      std::size_t depth, std::size_t workers) {
    auto state =
        std::make_shared<StopOnDrop>(std::make_shared<ReadAhead>(count, std::move(parse), depth, workers));
    return [state]() { return (**state).next(); };
}

}  // namespace loomset
