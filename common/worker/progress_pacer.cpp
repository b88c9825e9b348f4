/*
 * Forwards progress reports to one callback, parking a report that comes too soon in a single slot
 * until a later one replaces it or flush() sends it.
 */
#include "common/worker/progress_pacer.h"

#include <utility>

namespace loomset::worker {

ProgressPacer::ProgressPacer(Send send, std::chrono::milliseconds interval)
    : send_(std::move(send)), interval_(interval) {}

void ProgressPacer::operator()(int value, int maximum, const std::string& text) {
    const auto now = std::chrono::steady_clock::now();
    if (last_ && value != maximum && now - *last_ < interval_) {
        held_ = Report{value, maximum, text};
        return;
    }
    // Whatever was held is older than this report; kept, it would let flush() move the bar back.
    held_.reset();
    last_ = now;
    send_(value, maximum, text);
}

void ProgressPacer::flush() {
    if (!held_) return;
    auto report = std::move(*held_);
    held_.reset();
    last_ = std::chrono::steady_clock::now();
    send_(report.value, report.maximum, report.text);
}

}  // namespace loomset::worker
