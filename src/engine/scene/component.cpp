/*
 * Takes a component through its life, from waking through switching on and off to its end, and
 * keeps the tasks it has started. The refresh method compares what should run with what does, so
 * code that changes a switch calls it afterwards. Ending has two steps: end runs the last hooks,
 * then release empties handles, cancels tasks and drops signal connections. Timed calls are
 * coroutines passed to run, so they share its one list of tasks.
 */
#include "engine/scene/component.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scheduler.hpp"
#include "engine/scene/world.hpp"

namespace tamri {
namespace {

// The closure lives in this coroutine's frame, so captures that the inner task refers to last
// until it ends.
Task<> run_closure(std::function<Task<>()> make_task) {
    co_await make_task();
}

Task<> call_after(float delay, std::function<void()> step) {
    co_await seconds(delay);
    step();
}

Task<> call_repeatedly(float delay, float interval, std::function<void()> step) {
    // Counting from when a call was due keeps the rate exact; calls that a long frame missed are dropped.
    for (double due = frame_clock().time + delay;; due = std::max(due + interval, frame_clock().time)) {
        // With an interval of 1, a call due at 5.0 that runs at 5.2 is next due at 6.0, a wait of
        // 0.8. If it runs at 7.5, the next is due at 7.5, with no wait.
        co_await seconds(static_cast<float>(due - frame_clock().time));
        guarded("a repeated call", step);
    }
}

}  // namespace

Component::~Component() = default;

const std::string& Component::name() const {
    return node_->name();
}

void Component::set_enabled(bool enabled) {
    enabled_ = enabled;
    // There is no node yet in the constructor; the refresh in Node::attach reads the flag later.
    if (node_) refresh();
}

/// Brings the component in line with its switch and its node's. Every hook may change either again.
void Component::refresh() {
    if (ending_) return;
    if (!woke_) {
        if (!node_->active_in_hierarchy()) return;
        if (world().wake_holds_ > 0) {
            world().waking_.emplace_back(this);
            return;
        }
        // Set before awake runs, so a refresh from inside that hook cannot wake the component
        // twice.
        woke_ = true;
        started_ = !hooks_.start;
        world().enrol(*this);
        World::call(*this, &Component::awake);
    }
    // Read afresh, since awake may have switched off or destroyed the component.
    const bool should_run = enabled_ && !ending_ && node_->active_in_hierarchy();
    if (should_run == running_) return;
    // Set before the hook, so that switching off inside on_enable is seen as a change and calls
    // on_disable.
    running_ = should_run;
    if (running_ && !started_) world().starting_.emplace_back(this);
    World::call(*this, running_ ? &Component::on_enable : &Component::on_disable);
}

void Component::end() {
    if (std::exchange(ending_, true)) return;
    if (std::exchange(running_, false)) World::call(*this, &Component::on_disable);
    if (woke_) World::call(*this, &Component::on_destroy);
}

void Component::release() {
    expire();
    cancel_tasks();
    for (sigc::connection& connection : connections_) connection.disconnect();
}

void Component::destroy_now() {
    if (ending_) return;
    end();
    release();
    auto& components = node_->components_;
    const auto own = std::ranges::find(components, this, &std::unique_ptr<Component>::get);
    // The world takes ownership because the caller may be one of this component's own hooks.
    world().destroyed_components_.push_back(std::move(*own));
    components.erase(own);
}

TaskHandle Component::run(Task<> task) {
    if (!alive()) return {};
    TaskHandle handle = scheduler().start(std::move(task));
    if (!alive()) handle.cancel();  // its first step destroyed this component
    std::erase_if(tasks_, [](const TaskHandle& earlier) { return !earlier.running(); });
    tasks_.push_back(handle);
    return handle;
}

TaskHandle Component::run(std::function<Task<>()> make_task) {
    return run(run_closure(std::move(make_task)));
}

TaskHandle Component::after(float delay, std::function<void()> step) {
    return run(call_after(delay, std::move(step)));
}

TaskHandle Component::repeat(float delay, float interval, std::function<void()> step) {
    return run(call_repeatedly(delay, interval, std::move(step)));
}

void Component::cancel_tasks() {
    // The list is emptied first, so the loop does not walk a list that a cancelled task could
    // change.
    for (TaskHandle& task : std::exchange(tasks_, {})) task.cancel();
}

}  // namespace tamri
