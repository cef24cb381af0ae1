#pragma once

#include <functional>

#include "engine/scene/node.hpp"

namespace tamri {

enum class Ease { Linear, OutExpo, OutCubic, InOutCubic, InOutSine };

/// How far along a movement is at the fraction `t` of its time.
float eased(Ease ease, float t);

struct Tween {
    float seconds = 1;
    Ease ease = Ease::OutExpo;
    bool local = false;      ///< the target is relative to the node's parent
    bool real_time = false;  ///< ignores the time scale
    std::function<void()> done;
};

// A tween ends with its node. A new one replaces the node's running one of the same kind, whose `done` is not called.

void tween_position(Node& node, Vec3 target, Tween tween);
/// Turns the short way round to the Euler angles `degrees`.
void tween_rotation(Node& node, Vec3 degrees, Tween tween);
void tween_scale(Node& node, Vec3 target, Tween tween);
void stop_tweens(Node& node);

/// Calls `apply` once a frame with the eased fraction, the last time with 1.
Task<> animate(Tween tween, std::function<void(float)> apply);

}  // namespace tamri
