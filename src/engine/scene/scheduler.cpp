/*
 * Runs coroutines as fibers on one list, in the order in which they were started. start() runs a
 * task at once up to its first wait, where Wait::await_suspend() records in the current fiber
 * which coroutine goes on and under what condition. resume() then goes over the list for one phase
 * and steps the fibers whose condition holds. An ended fiber loses its task at once, but leaves
 * the list only at the end of resume().
 */
#include "engine/scene/scheduler.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

/// Frames of 1/60 s must add up to a whole second in spite of rounding.
constexpr double kTimeSlack = 1e-5;

// The frame test makes even a duration of 0 wait for a later frame, which is how next_frame()
// works.
Wait wait_for(double FrameClock::* time, float duration) {
    const FrameClock& clock = frame_clock();
    return {.condition = [&clock, time, end = clock.*time + duration - kTimeSlack, first = clock.frame] {
        return clock.frame > first && clock.*time >= end;
    }};
}

}  // namespace

void detail::Fiber::cancel() {
    if (std::exchange(cancelled, true) || executing) return;
    wait = {};
    task.reset();
}

TaskHandle Scheduler::start(Task<> task) {
    const auto fiber = std::make_shared<detail::Fiber>();
    // Read before the move below, which empties the handle in `task`.
    fiber->waiting = task.coroutine_;
    fiber->task.emplace(std::move(task));
    fibers_.push_back(fiber);
    step(*fiber);
    return TaskHandle(fiber);
}

void Scheduler::resume(TaskPhase phase) {
    // Tasks that start meanwhile have had their turn.
    for (std::size_t i = 0, count = fibers_.size(); i < count; ++i) {
        // A step may start tasks and so reallocate the vector, but the fiber itself stays where it
        // is on the heap.
        detail::Fiber& fiber = *fibers_[i];
        if (!fiber.task || fiber.wait.phase != phase) continue;
        bool ready = true;
        if (fiber.wait.condition && !guarded("a task's condition", [&] { ready = fiber.wait.condition(); })) {
            fiber.cancel();
        } else if (ready && fiber.task) {
            step(fiber);
        }
    }
    std::erase_if(fibers_, [](const auto& fiber) { return !fiber->task; });
}

void Scheduler::step(detail::Fiber& fiber) {
    detail::Fiber* outer = std::exchange(current_, &fiber);
    fiber.executing = true;
    fiber.waiting.resume();
    fiber.executing = false;
    current_ = outer;

    // A task cancelled while it runs is dropped only below, so the fiber still holds it here.
    const bool ended = fiber.task && fiber.task->coroutine_.done();
    if (ended) guarded("a task", [&] { fiber.task->await_resume(); });
    if (ended || fiber.cancelled) {
        // cancel() returns early when the flag is already set, so it is cleared first. cancel()
        // sets it again, which makes running() false for a task that simply ended, too.
        fiber.cancelled = false;
        fiber.cancel();
    }
}

int Scheduler::task_count() const {
    return static_cast<int>(std::ranges::count_if(fibers_, [](const auto& fiber) { return fiber->task.has_value(); }));
}

detail::Fiber& Scheduler::current() const {
    check_call(current_ != nullptr, "only a task that a component runs can wait");
    return *current_;
}

void Wait::await_suspend(std::coroutine_handle<> task) {
    detail::Fiber& fiber = scheduler().current();
    // This is the innermost coroutine of the chain, so it is resumed directly; its callers go on
    // as each awaited task ends.
    fiber.waiting = task;
    fiber.wait = *this;
}

Wait next_frame() {
    return wait_for(&FrameClock::real_time, 0);
}
Wait end_of_frame() {
    return {.phase = TaskPhase::EndOfFrame};
}
Wait seconds(float duration) {
    return wait_for(&FrameClock::time, duration);
}
Wait real_seconds(float duration) {
    return wait_for(&FrameClock::real_time, duration);
}
Wait until(std::function<bool()> condition) {
    return {.condition = std::move(condition), .skip_if_met = true};
}

bool TaskHandle::running() const {
    const auto fiber = fiber_.lock();
    return fiber && !fiber->cancelled;
}

void TaskHandle::cancel() {
    if (const auto fiber = fiber_.lock()) fiber->cancel();
}

// The condition holds a copy of the handle, which is weak and so does not keep the fiber alive. An
// empty handle counts as ended, and the awaiting task goes on at once.
Wait TaskHandle::operator co_await() const {
    return until([handle = *this] { return !handle.running(); });
}

}  // namespace tamri
