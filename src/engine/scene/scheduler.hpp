#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/task.hpp"

namespace tamri {

/// One running task with the chain of tasks that it awaits.
struct detail::Fiber {
    std::optional<Task<>> task;  ///< empty once it has ended
    std::coroutine_handle<> waiting;
    Wait wait;
    bool executing = false;
    bool cancelled = false;

    /// Destroys the task, unless it is on the call stack: then the scheduler does, as soon as it waits.
    void cancel();
};

/// Keeps the tasks that wait, and lets them go on in the order in which they started. Internal to the engine.
class Scheduler {
public:
    TaskHandle start(Task<> task);
    void resume(TaskPhase phase);
    int task_count() const;

    /// The fiber whose code is executing.
    detail::Fiber& current() const;

private:
    void step(detail::Fiber& fiber);

    std::vector<std::shared_ptr<detail::Fiber>> fibers_;
    detail::Fiber* current_ = nullptr;
};

Scheduler& scheduler();

}  // namespace tamri
