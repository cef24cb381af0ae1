/*
 * Shares out the job numbers through one atomic counter, so that a thread with quick jobs just
 * takes more of them.
 */
#include "content/parallel.hpp"

#include <atomic>
#include <thread>
#include <vector>

namespace tamri::content {

void in_parallel(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t mine = next++; mine < count; mine = next++) {
            try {
                job(mine);
            } catch (...) {
                failures[mine] = std::current_exception();
            }
        }
    };
    std::vector<std::jthread> helpers;
    // The calling thread works too, hence the + 1. If the number of cores is unknown, it is 0 and
    // no helpers start.
    while (helpers.size() + 1 < std::min<std::size_t>(count, std::thread::hardware_concurrency())) {
        helpers.emplace_back(work);
    }
    work();
    // Destroying the threads joins them, so all failures are in before they are read.
    helpers.clear();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace tamri::content
