#pragma once
// Spaces out the progress reports of a run that reports every item. A run over a thousand
// small markers would otherwise send the window a thousand bar and label changes in a
// second; a person reads a few a second. Safe to call from one thread at a time (the run's).

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace loomset::worker {

class ProgressPacer {
public:
    using Send = std::function<void(int value, int maximum, const std::string& text)>;

    // `send` receives the first report, the last one (value == maximum), and otherwise at most
    // one report per `interval`; what was held back waits for flush().
    explicit ProgressPacer(Send send, std::chrono::milliseconds interval = std::chrono::milliseconds(100));

    void operator()(int value, int maximum, const std::string& text);
    // Sends the latest report held back, if any, so the bar ends where the run ended.
    void flush();

private:
    struct Report {
        int value;
        int maximum;
        std::string text;
    };

    Send send_;
    std::chrono::milliseconds interval_;
    std::optional<std::chrono::steady_clock::time_point> last_;
    std::optional<Report> held_;
};

}  // namespace loomset::worker
