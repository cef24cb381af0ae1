#pragma once

#include <gmock/gmock.h>
#include <functional>
#include <mutex>

#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "support/files.hpp"

namespace tamri {

/// A test with an engine of its own, whose frames are 1/60 s. Pass Surface::Offscreen to get pixels.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    explicit EngineTest(const EngineOptions& options = {});

    void frames(int count = 1);
    void frames_for(float seconds);
    /// Runs frames until `condition` holds, giving workers the time they need. False after 60 s of the wall clock.
    [[nodiscard]] bool frames_until(const std::function<bool()>& condition);

    /// One finger down and up, through the input path.
    void tap(Vec2 point);
    /// One finger down, moved in `steps` frames, and lifted.
    void drag(Vec2 from, Vec2 to, int steps = 10);

    /// Whether a console line so far contains `text`.
    bool logged(std::string_view text);

    TempFolder folder;

private:
    std::mutex lines_mutex_;
    std::vector<std::string> lines_;
    ConsoleListener listener_;

protected:
    Engine engine;
};

}  // namespace tamri
