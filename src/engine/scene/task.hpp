#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Long work on the main thread. A task starts when a component runs it (Component::run) or another task awaits it.
// Take a task's parameters by value: a reference would dangle after the first wait.
namespace tamri {

namespace detail {

struct PromiseBase {
    struct ReturnToCaller : std::suspend_always {
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> ended) const noexcept {
            return ended.promise().caller;
        }
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {}; }
    void unhandled_exception() { failure = std::current_exception(); }

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr failure;
};

/// What an ended coroutine gave: what it threw, or else what it returned.
template <class T>
struct Promise : PromiseBase {
    void return_value(T result) { value = std::move(result); }
    T take() {
        if (failure || !value) std::rethrow_exception(failure);  // a coroutine that did not throw has returned
        return std::move(*value);
    }
    std::optional<T> value;
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
    void take() {
        if (failure) std::rethrow_exception(failure);
    }
};

struct Fiber;

}  // namespace detail

/// A coroutine that gives a T. Awaiting it runs it, and throws what it throws.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    Task(Task&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    ~Task() {
        if (coroutine_) coroutine_.destroy();
    }

    bool await_ready() const { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
        coroutine_.promise().caller = caller;
        return coroutine_;
    }
    T await_resume() { return coroutine_.promise().take(); }

private:
    friend class Scheduler;
    explicit Task(std::coroutine_handle<promise_type> coroutine) : coroutine_(coroutine) {}
    std::coroutine_handle<promise_type> coroutine_;
};

/// The places in a frame at which tasks go on.
enum class TaskPhase { AfterUpdate, EndOfFrame };

/// What a task awaits; made by the functions below.
struct [[nodiscard]] Wait {
    TaskPhase phase = TaskPhase::AfterUpdate;
    std::function<bool()> condition;
    bool skip_if_met = false;

    bool await_ready() const { return skip_if_met && condition(); }
    void await_suspend(std::coroutine_handle<> task);
    void await_resume() const {}
};

Wait next_frame();
/// Goes on once the current frame has been drawn.
Wait end_of_frame();
/// Scaled time: it stands still while the time scale is 0. Waits for at least one frame.
Wait seconds(float duration);
Wait real_seconds(float duration);
/// Tests `condition` now, and then once a frame.
Wait until(std::function<bool()> condition);

/// Watches a task or timed call that a component runs. Dropping the handle does not cancel it.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<detail::Fiber> fiber) : fiber_(std::move(fiber)) {}

    bool running() const;
    /// Destroys the task where it waits. A task that cancels itself goes on until its next wait.
    void cancel();
    /// Waits until the task has ended, failed or been cancelled.
    Wait operator co_await() const;

private:
    std::weak_ptr<detail::Fiber> fiber_;
};

}  // namespace tamri
