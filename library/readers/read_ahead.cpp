#include "library/readers/read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace loomset {

namespace {

class ReadAhead {
public:
    ReadAhead(std::size_t count, std::function<GeneSeries(std::size_t)> parse, std::size_t depth,
              std::size_t workers)
        : count_(count),
          parse_(std::move(parse)),
          depth_(depth == 0 ? 1 : depth),
          workers_(std::min(workers == 0 ? 1 : workers, count == 0 ? 1 : count)) {}

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (auto& worker : threads_)
            worker.join();
    }

    std::optional<GeneSeries> next() {
        Result result;
        {
            std::unique_lock lock(mutex_);
            if (handed_ == count_) return std::nullopt;
            if (threads_.empty()) {
                for (std::size_t i = 0; i < workers_; ++i)
                    threads_.emplace_back([this] { run(); });
            }
            changed_.wait(lock, [&] { return ready_.contains(handed_); });
            auto found = ready_.find(handed_);
            result = std::move(found->second);
            ready_.erase(found);
            ++handed_;
        }
        changed_.notify_all();
        if (auto* error = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*error);
        return std::move(std::get<GeneSeries>(result));
    }

private:
    using Result = std::variant<std::monostate, GeneSeries, std::exception_ptr>;

    void run() {
        for (;;) {
            std::size_t item;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock,
                              [&] { return stop_ || next_item_ == count_ || next_item_ < handed_ + depth_; });
                if (stop_ || next_item_ == count_) return;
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
    const std::function<GeneSeries(std::size_t)> parse_;
    const std::size_t depth_;
    const std::size_t workers_;

    std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::map<std::size_t, Result> ready_;  // parsed, not yet handed out
    std::size_t next_item_ = 0;            // the next item a worker takes
    std::size_t handed_ = 0;               // items handed out so far
    bool stop_ = false;
    std::vector<std::thread> threads_;  // last: started after everything they use exists
};

}  // namespace

GeneStream::Generator read_ahead(std::size_t count, std::function<GeneSeries(std::size_t)> parse,
                                 std::size_t depth, std::size_t workers) {
    auto state = std::make_shared<ReadAhead>(count, std::move(parse), depth, workers);
    return [state]() { return state->next(); };
}

}  // namespace loomset
