#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tamri {

/// Threads that share one loop of a frame with the thread that asks. They are not the engine's workers, which may be
/// busy for seconds; and the caller never waits for one that has not begun.
class Crew {
public:
    using Step = std::function<void(std::size_t)>;

    /// Calls `step`, which must not throw, for each index below `count`, lowest first, and returns when all are done.
    void for_each(std::size_t count, const Step& step);

private:
    void help(const std::stop_token& stop);
    void take_steps();

    std::mutex mutex_;
    std::condition_variable_any loop_begun_;
    std::condition_variable helper_left_;
    const Step* step_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_ = 0;
    int helping_ = 0;
    std::vector<std::jthread> helpers_;
};

}  // namespace tamri
