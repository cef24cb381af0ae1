#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tamri::gl {

/// A second context, current on a thread of its own, that shares objects with the one that was current when it was
/// made. A software driver sets triangles up on the thread that calls it, so two contexts can set up twice as many.
/// Objects that are not shared, such as framebuffers and vertex layouts, must be made, used and deleted in its jobs.
class SideContext {
public:
    /// Returns null if the current context is not one of EGL, or no second one can be made beside it.
    static std::unique_ptr<SideContext> beside_current();
    ~SideContext();
    SideContext(const SideContext&) = delete;
    SideContext& operator=(const SideContext&) = delete;

    /// Starts `job` on the context's thread. Until `wait` returns, `job` and what it reads must stay, and the caller
    /// must not change what `job` reads.
    void start(std::function<void()> job);
    /// Waits for the job that was started, counts what it drew into the caller's tally, and throws what it threw.
    void wait();
    void run(std::function<void()> job) {
        start(std::move(job));
        wait();
    }

private:
    SideContext(void* display, void* context) : display_(display), context_(context) {}
    void serve();

    void* display_;
    void* context_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool leaving_ = false;
    std::exception_ptr failure_;
    int draw_calls_ = 0;
    std::uint64_t triangles_ = 0;
    int objects_ = 0;
    std::thread thread_;
};

}  // namespace tamri::gl
