/*
 * Keeps the whole engine in one heap-allocated set of parts, which a file-level pointer makes
 * reachable to the free accessor functions while the Engine lives. A frame advances the clock,
 * takes in new scenes, worker results and input, runs behaviour, and then lays out and draws what
 * is left.
 */
#include "engine/engine.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/scheduler.hpp"
#include "engine/scene/workers.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/interface.hpp"

namespace tamri {

struct Engine::Parts {
    explicit Parts(const EngineOptions& options)
        : clock{.started = options.started},
          random(options.seed),
          screen(options.width, options.height, options.surface) {}

    // A negative or NaN interval counts as zero. real_time takes the full interval, but delta is
    // capped before it is scaled, so a long stall moves game time by no more than kLongestDelta *
    // scale.
    void advance_clock(float seconds) {
        ++clock.frame;
        clock.real_delta = seconds > 0 ? seconds : 0;
        clock.real_time += clock.real_delta;
        clock.delta = std::min(clock.real_delta, FrameClock::kLongestDelta) * clock.scale;
        clock.time += clock.delta;
    }

    // Catches up with clock.time in whole steps, so a frame may run none or several. Were the step
    // 0.02 and the lag 0.05, two steps would run and 0.01 would carry over.
    void run_fixed_steps() {
        for (; fixed_time + FrameClock::kFixedStep <= clock.time; fixed_time += FrameClock::kFixedStep) {
            world.run_fixed_updates();
        }
    }

    // Members are destroyed from the bottom up, so scenes and world go while the scheduler,
    // workers and screen still stand.
    FrameClock clock;
    double fixed_time = 0;
    std::mt19937_64 random;
    Input input;
    Screen screen;
    Workers workers;
    Scheduler scheduler;
    World world;
    Scenes scenes;
};

namespace {

Engine::Parts* living = nullptr;

/// Names the function that asked when there is no engine.
Engine::Parts& parts(const std::source_location& where = std::source_location::current()) {
    if (!living) detail::throw_misuse(where, "this needs an Engine");
    return *living;
}

}  // namespace

FrameClock& frame_clock() {
    return parts().clock;
}
std::mt19937_64& random_engine() {
    return parts().random;
}
Input& input() {
    return parts().input;
}
Screen& screen() {
    return parts().screen;
}
Workers& workers() {
    return parts().workers;
}
Scheduler& scheduler() {
    return parts().scheduler;
}
World& world() {
    return parts().world;
}
Scenes& scenes() {
    return parts().scenes;
}

Engine::Engine(const EngineOptions& options) {
    if (living) throw Error("a process can have only one viewer at a time");
    parts_ = std::make_unique<Parts>(options);
    // Set only once Parts is complete: if its constructor throws, living stays null and another
    // Engine can be made.
    living = parts_.get();
}

Engine::~Engine() {
    parts_->world.destroy_all();
    parts_->workers.stop();
    PerRun::reset_all();
    parts_.reset();
    // Cleared last, so that code run by the teardown above can still use the accessors.
    living = nullptr;
}

bool Engine::frame(float seconds) {
    Parts& p = *parts_;
    p.advance_clock(seconds);
    p.scenes.advance();
    p.workers.run_posted();
    p.input.begin_frame();
    guarded("the interface's input", ui::dispatch_input);

    p.world.run_starts();
    p.run_fixed_steps();
    p.world.run_updates();
    p.scheduler.resume(TaskPhase::AfterUpdate);
    p.world.run_late_updates();
    p.world.destroy_doomed();

    // Stays false unless draw() gets as far as returning true.
    bool drawn = false;
    guarded("layout", ui::update_layout);
    guarded("drawing", [&] { drawn = p.screen.draw(); });
    p.scheduler.resume(TaskPhase::EndOfFrame);
    p.world.free_destroyed();
    return drawn;
}

int Engine::node_count() const {
    return parts_->world.node_count();
}
int Engine::task_count() const {
    return parts_->scheduler.task_count();
}

}  // namespace tamri
