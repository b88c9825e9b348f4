#pragma once
// Many independent items of work on a few threads, their results handed on in item order, so
// that N jobs give exactly the bytes of one: items 0, 1, 2, ... are started in order on up to
// `jobs` threads, and each result is delivered on the calling thread as soon as it and every
// result before it are ready.
//
// A failing item stops new starts; the items already running end, the results before the
// failing one are still delivered in order, then its error is raised (the first in item order
// when several fail). `check`, called on the calling thread while it waits, may raise to stop
// (a cancel): nothing more is started or delivered, `stop` is called so that running items can
// end early (a child killed), and the check's error passes on once every thread has ended.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace loomset {

template <class Result>
void ordered_pool(std::size_t count, int jobs, const std::function<Result(std::size_t)>& work,
                  const std::function<void(std::size_t, Result&&)>& deliver,
                  const std::function<void()>& check = {}, const std::function<void()>& stop = {}) {
    const std::size_t threads = std::min<std::size_t>(count, static_cast<std::size_t>(jobs < 1 ? 1 : jobs));
    if (threads <= 1) {
        // One after the other on the calling thread, as the serial code always did.
        for (std::size_t i = 0; i < count; ++i) {
            if (check) check();
            deliver(i, work(i));
        }
        if (check) check();
        return;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Result>> results(count);
    std::vector<std::exception_ptr> errors(count);
    std::size_t next = 0;   // the next item to start
    bool stopping = false;  // a failure or a cancel: start nothing more
    std::size_t running = threads;

    auto run = [&] {
        for (;;) {
            std::size_t item;
            {
                std::lock_guard lock(mutex);
                if (stopping || next == count) break;
                item = next++;
            }
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(work(item));
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (error) {
                errors[item] = error;
                stopping = true;
            } else {
                results[item] = std::move(result);
            }
            changed.notify_all();
        }
        std::lock_guard lock(mutex);
        --running;
        changed.notify_all();
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t)
        pool.emplace_back(run);

    std::exception_ptr failure;
    std::size_t delivered = 0;
    try {
        std::unique_lock lock(mutex);
        while (delivered < count) {
            if (results[delivered]) {
                Result result = std::move(*results[delivered]);
                results[delivered].reset();
                lock.unlock();
                deliver(delivered++, std::move(result));
                lock.lock();
                continue;
            }
            if (errors[delivered]) {
                failure = errors[delivered];
                break;
            }
            // The item is neither done nor running any more: a failure after it stopped the run.
            if (running == 0) {
                for (auto& error : errors)
                    if (error) {
                        failure = error;
                        break;
                    }
                break;
            }
            lock.unlock();
            if (check) check();
            lock.lock();
            changed.wait_for(lock, std::chrono::milliseconds(20));
        }
    } catch (...) {
        failure = std::current_exception();
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (stop) stop();
    }
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    for (auto& thread : pool)
        thread.join();
    if (failure) std::rethrow_exception(failure);
    if (check) check();
}

}  // namespace loomset
