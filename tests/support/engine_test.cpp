/*
 * Drives an engine frame by frame for tests and collects its console lines. Touches go into the
 * input queue with a frame after each, and logged() searches the lines that the listener has
 * gathered under the same mutex.
 */
#include "support/engine_test.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {

// The listener is declared before the engine, so it hears the engine start and outlives it.
EngineTest::EngineTest(const EngineOptions& options)
    : listener_([this](LogLevel, std::string_view line) {
          const std::lock_guard lock(lines_mutex_);
          lines_.emplace_back(line);
      }),
      engine(options) {}

void EngineTest::frames(int count) {
    for (int i = 0; i < count; ++i) engine.frame(kFrame);
}

void EngineTest::frames_for(float seconds) {
    // Rounded, not cut off, so that 0.5 s gives 30 frames even if the division falls just short.
    frames(static_cast<int>(std::lround(seconds / kFrame)));
}

bool EngineTest::frames_until(const std::function<bool()>& condition) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + 60s;
    while (!condition()) {
        const auto frame_start = steady_clock::now();
        if (frame_start > deadline) return false;
        frames();
        // The viewer's time-outs must not run out merely because its frames are quick.
        workers().wait_for_result(frame_start + duration_cast<nanoseconds>(duration<float>(kFrame)));
    }
    return true;
}

void EngineTest::tap(Vec2 point) {
    // With no steps the loop in drag() is skipped, and with it the division by `steps`; a tap
    // takes two frames.
    drag(point, point, 0);
}

void EngineTest::drag(Vec2 from, Vec2 to, int steps) {
    const auto touch = [this](TouchPhase phase, Vec2 point) {
        input().push(TouchEvent{0, phase, point});
        // A frame after each event lets the engine see every phase by itself.
        frames();
    };
    touch(TouchPhase::Began, from);
    for (int step = 1; step <= steps; ++step) touch(TouchPhase::Moved, glm::mix(from, to, float(step) / steps));
    touch(TouchPhase::Ended, to);
}

bool EngineTest::logged(std::string_view text) {
    const std::lock_guard lock(lines_mutex_);
    return std::ranges::any_of(lines_, [&](const std::string& line) { return contains(line, text); });
}

}  // namespace tamri
