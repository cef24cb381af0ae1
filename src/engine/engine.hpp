#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/render/screen.hpp"

namespace tamri {

struct EngineOptions {
    int width = 1080;
    int height = 1920;
    Surface surface = Surface::None;
    std::uint64_t seed = 1;
    /// The date and time at which the run starts.
    std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
};

/// Owns the scene graph and everything that works on it, and runs frames when the host asks for one.
///
/// There is one at a time, and the thread that made it is the main thread. Its parts are reached through functions
/// beside their classes: scenes(), input(), screen(), workers(), frame_clock().
class Engine {
public:
    /// Throws Error if another engine lives, or if the surface cannot be had.
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame, `seconds` after the last, and returns whether it had to be drawn. In order:
    /// change of scene, results of workers, input and the interface's events, `start`, fixed steps, `update`, tasks and
    /// tweens, `late_update`, deferred destruction, layout, drawing, tasks that waited for the end of the frame.
    bool frame(float seconds);

    int node_count() const;
    int task_count() const;

    struct Parts;

private:
    std::unique_ptr<Parts> parts_;
};

}  // namespace tamri
