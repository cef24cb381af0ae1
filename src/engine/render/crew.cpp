/*
 * Runs a loop on the calling thread and up to seven helpers, which are started at the first long
 * loop and sleep between loops. Each takes its next index from one atomic counter. Only one
 * for_each may run at a time, as the loop's fields are shared.
 */
#include "engine/render/crew.hpp"

#include <algorithm>

namespace tamri {
namespace {

constexpr unsigned kMostThreads = 8;
/// A shorter loop is over before a thread has woken.
constexpr std::size_t kFewestStepsToShare = 8;

}  // namespace

void Crew::for_each(std::size_t count, const Step& step) {
    if (count < kFewestStepsToShare) {
        for (std::size_t index = 0; index < count; ++index) step(index);
        return;
    }
    static const unsigned threads = std::min(std::thread::hardware_concurrency(), kMostThreads);
    while (helpers_.size() + 1 < threads) helpers_.emplace_back([this](const std::stop_token& stop) { help(stop); });

    std::unique_lock lock(mutex_);
    step_ = &step;
    count_ = count;
    next_ = 0;
    lock.unlock();
    loop_begun_.notify_all();
    take_steps();
    lock.lock();
    // The counter is now past the end, so late wakers stay out. Helpers already counted in may
    // still be using the caller's step, which must outlive them.
    helper_left_.wait(lock, [this] { return helping_ == 0; });
}

void Crew::help(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (loop_begun_.wait(lock, stop, [this] { return next_ < count_; })) {
        ++helping_;
        lock.unlock();
        take_steps();
        lock.lock();
        if (--helping_ == 0) helper_left_.notify_one();
    }
}

void Crew::take_steps() {
    for (std::size_t index = next_++; index < count_; index = next_++) (*step_)(index);
}

}  // namespace tamri
