#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include "engine/scene/task.hpp"

namespace tamri {

/// The engine's worker threads, and the one queue by which they reach the main thread. Any thread may call it.
class Workers {
public:
    Workers();
    /// Asks all jobs to stop and waits for them. What is still queued for the main thread is dropped.
    ~Workers();

    /// Runs `job` on a worker. A long job watches its token, which is set by the returned source or by the engine's
    /// end.
    std::stop_source submit(std::function<void(std::stop_token)> job);
    /// Runs `step` on the main thread, at the start of the next frame.
    void post(std::function<void()> step);
    /// Whether a job runs or waits, or a posted step has not run yet.
    bool busy() const;
    /// For those who run frames as fast as they can: blocks while any job runs, at most until `deadline`.
    void wait_for_result(std::chrono::steady_clock::time_point deadline);

private:
    friend class Engine;
    void run_posted();
    void stop();

    struct State;
    std::unique_ptr<State> state_;
};

Workers& workers();

namespace detail {
Task<> await_job(std::function<void(std::stop_token)> job);
}

/// Runs `job` (which may take a std::stop_token) on a worker, and gives its result or throws its exception.
/// The awaiting task may be cancelled meanwhile, so the job must own all that it uses: capture by value, never `this`.
template <class Job>
auto on_worker(Job job) {
    if constexpr (std::invocable<Job&>) {
        return on_worker([job = std::move(job)](const std::stop_token&) mutable { return job(); });
    } else if constexpr (std::is_void_v<std::invoke_result_t<Job&, std::stop_token>>) {
        return detail::await_job(std::move(job));
    } else {
        using Result = std::invoke_result_t<Job&, std::stop_token>;
        return [](Job job) -> Task<Result> {
            auto result = std::make_shared<std::optional<Result>>();
            co_await detail::await_job(
                [result, job = std::move(job)](const std::stop_token& stop) mutable { result->emplace(job(stop)); });
            co_return std::move(**result);
        }(std::move(job));
    }
}

}  // namespace tamri
