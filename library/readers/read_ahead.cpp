#include "library/readers/read_ahead.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

namespace loomset {

namespace {

class ReadAhead {
public:
    ReadAhead(std::size_t count, std::function<GeneSeries(std::size_t)> parse, std::size_t depth)
        : count_(count), parse_(std::move(parse)), depth_(depth == 0 ? 1 : depth) {}

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    std::optional<GeneSeries> next() {
        if (handed_ == count_) return std::nullopt;
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        Result result;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !ready_.empty(); });
            result = std::move(ready_.front());
            ready_.pop_front();
        }
        changed_.notify_all();
        ++handed_;
        if (auto* error = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*error);
        return std::move(std::get<GeneSeries>(result));
    }

private:
    using Result = std::variant<std::monostate, GeneSeries, std::exception_ptr>;

    void run() {
        for (std::size_t item = 0; item < count_; ++item) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || ready_.size() < depth_; });
                if (stop_) return;
            }
            Result result;
            try {
                result = parse_(item);
            } catch (...) {
                result = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                ready_.push_back(std::move(result));
            }
            changed_.notify_all();
        }
    }

    const std::size_t count_;
    const std::function<GeneSeries(std::size_t)> parse_;
    const std::size_t depth_;
    std::size_t handed_ = 0;  // consumer side only

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Result> ready_;
    bool stop_ = false;
    std::thread worker_;  // last: started after everything it uses exists
};

}  // namespace

GeneStream::Generator read_ahead(std::size_t count, std::function<GeneSeries(std::size_t)> parse,
                                 std::size_t depth) {
    auto state = std::make_shared<ReadAhead>(count, std::move(parse), depth);
    return [state]() { return state->next(); };
}

}  // namespace loomset
