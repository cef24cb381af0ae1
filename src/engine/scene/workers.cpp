/*
 * Runs jobs on a growing set of threads and brings their results back through a queue of posted
 * steps. submit() queues a job, serve() moves it from `waiting` to `running` and calls it without
 * the lock, and run_posted() later runs what jobs have posted. One mutex guards the lists, the
 * threads and the `stopping` flag. await_job() joins this to coroutines: the job posts a step that
 * sets a flag, and the awaiting task tests that flag.
 */
#include "engine/scene/workers.hpp"

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/log.hpp"

namespace tamri {

/// Jobs mostly wait for the network or the disk, so threads are made as they are needed, not one to a core.
struct Workers::State {
    static constexpr std::size_t kMostThreads = 32;

    struct Job {
        std::function<void(std::stop_token)> work;
        std::stop_source stop;
    };

    void serve() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (stopping) return;
            const auto job = waiting.begin();
            // Splicing moves the list node itself, so `job` stays valid without the lock while
            // other threads change both lists.
            running.splice(running.end(), waiting, job);
            lock.unlock();
            guarded("a worker's job", [&] { job->work(job->stop.get_token()); });
            // Destroys what the job captured while the lock is free, since a destructor that
            // called post() under the lock would deadlock.
            job->work = nullptr;
            lock.lock();
            // Only now does the job stop counting as running. Whatever it posted is already
            // queued, so busy() sees no gap between the two.
            running.erase(job);
            progress.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, progress;
    std::list<Job> waiting, running;
    std::deque<std::function<void()>> posted;
    std::vector<std::thread> threads;
    bool stopping = false;
};

Workers::Workers() : state_(std::make_unique<State>()) {}

Workers::~Workers() {
    stop();
}

std::stop_source Workers::submit(std::function<void(std::stop_token)> job) {
    std::stop_source stop;
    const std::lock_guard lock(state_->mutex);
    if (state_->stopping) return stop;
    state_->waiting.push_back({std::move(job), stop});
    // One thread for each unfinished job, up to the limit. With 3 running, 1 waiting and 3
    // threads, a fourth is made; with 1 running, 1 waiting and 4 threads, an idle one takes the
    // job.
    const std::size_t wanted = std::min(state_->waiting.size() + state_->running.size(), State::kMostThreads);
    if (state_->threads.size() < wanted) state_->threads.emplace_back(&State::serve, state_.get());
    state_->wake.notify_one();
    return stop;
}

void Workers::post(std::function<void()> step) {
    const std::lock_guard lock(state_->mutex);
    state_->posted.push_back(std::move(step));
}

bool Workers::busy() const {
    const std::lock_guard lock(state_->mutex);
    return !state_->waiting.empty() || !state_->running.empty() || !state_->posted.empty();
}

void Workers::wait_for_result(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(state_->mutex);
    state_->progress.wait_until(lock, deadline, [this] { return state_->waiting.empty() && state_->running.empty(); });
}

void Workers::run_posted() {
    std::unique_lock lock(state_->mutex);
    if (state_->posted.empty()) return;
    // Takes the whole queue, so steps run without the lock and may post again; what they post runs
    // at the next call.
    const auto steps = std::exchange(state_->posted, {});
    lock.unlock();
    for (const auto& step : steps) guarded("a worker's result", step);
}

void Workers::stop() {
    std::vector<std::stop_source> stops;
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    for (const State::Job& job : state_->running) stops.push_back(job.stop);
    lock.unlock();

    state_->wake.notify_all();
    // Done without the lock, because request_stop() runs the registered stop callbacks on this
    // thread.
    for (std::stop_source& stop : stops) stop.request_stop();
    // submit() adds no threads once `stopping` is set, so the list can be taken without the lock.
    // It is left empty, so a second stop() joins nothing.
    for (std::thread& thread : std::exchange(state_->threads, {})) thread.join();
    std::exchange(state_->waiting, {}).clear();
    std::exchange(state_->posted, {}).clear();
}

Task<> detail::await_job(std::function<void(std::stop_token)> job) {
    struct Outcome {
        bool done = false;
        std::exception_ptr failure;
    };
    struct StopWhenCancelled {
        std::stop_source source;
        ~StopWhenCancelled() { source.request_stop(); }
    };

    // Shared with the job, which may outlive this coroutine if the awaiting task is cancelled.
    const auto outcome = std::make_shared<Outcome>();
    const StopWhenCancelled stop{workers().submit([outcome, job = std::move(job)](std::stop_token token) {
        try {
            job(std::move(token));
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        // The failure is stored before this post, and the flag is set only when the posted step
        // runs, so the awaiting task never sees an unfinished outcome.
        workers().post([outcome] { outcome->done = true; });
    })};
    co_await until([outcome] { return outcome->done; });
    if (outcome->failure) std::rethrow_exception(std::exchange(outcome->failure, nullptr));
}

}  // namespace tamri
