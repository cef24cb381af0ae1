/*
 * Animates a node's transform with coroutines. The functions for position, rotation and scale take
 * the present value as the start and give a setter to the node's Tweens component, which cancels
 * its running tween of that kind before it starts animate(). That waits one frame at a time and
 * hands the setter the eased fraction until the time is up.
 */
#include "engine/scene/tween.hpp"

#include <cmath>
#include <numbers>

#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

/// Runs the tweens of its node, one of each kind.
class Tweens : public Component {
public:
    enum Kind { Position, Rotation, Scale, Kinds };

    void play(Kind kind, Tween tween, std::function<void(float)> apply) {
        playing_[kind].cancel();
        playing_[kind] = run(animate(std::move(tween), std::move(apply)));
    }

private:
    TaskHandle playing_[Kinds];
};

void play(Node& node, Tweens::Kind kind, Tween tween, std::function<void(float)> apply) {
    if (node.alive()) node.get_or_add<Tweens>().play(kind, std::move(tween), std::move(apply));
}

}  // namespace

// The end is exactly 1, which OutExpo alone would miss: 1 - 2^-10 is about 0.999. InOutCubic
// mirrors its two halves: 0.25 gives 4 * 0.015625 = 0.0625, and 0.75 gives 1 - 0.0625 = 0.9375.
float eased(Ease ease, float t) {
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3.f);
        case Ease::InOutSine:
            return (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    }
    return t;
}

Task<> animate(Tween tween, std::function<void(float)> apply) {
    // A tween must not end later than a wait of the same length that started after it.
    constexpr double kSlack = 1e-4;
    // A reference, so that each pass of the loop reads the clock anew, while `start` keeps a copy.
    const double& now = tween.real_time ? frame_clock().real_time : frame_clock().time;
    const double start = now;
    for (bool over = false; !over;) {
        co_await next_frame();
        // With a duration of 0 this is true on the first pass, so the division below is not
        // reached.
        over = now - start >= tween.seconds - kSlack;
        apply(over ? 1 : eased(tween.ease, static_cast<float>((now - start) / tween.seconds)));
    }
    if (tween.done) tween.done();
}

void tween_position(Node& node, Vec3 target, Tween tween) {
    const auto set = tween.local ? &Node::set_local_position : &Node::set_position;
    const Vec3 from = tween.local ? node.local_position() : node.position();
    play(node, Tweens::Position, std::move(tween), [=, &node](float t) { (node.*set)(glm::mix(from, target, t)); });
}

void tween_rotation(Node& node, Vec3 degrees, Tween tween) {
    const auto set = tween.local ? &Node::set_local_rotation : &Node::set_rotation;
    const Quat from = tween.local ? node.local_rotation() : node.rotation();
    // The last step sets this value itself, so no rounding from the interpolation remains.
    const Quat to = from_euler(degrees);
    play(node, Tweens::Rotation, std::move(tween),
         [=, &node](float t) { (node.*set)(t < 1 ? glm::slerp(from, to, t) : to); });
}

void tween_scale(Node& node, Vec3 target, Tween tween) {
    // Scale is read and set in local terms, whatever `tween.local` says.
    const Vec3 from = node.local_scale();
    play(node, Tweens::Scale, std::move(tween),
         [=, &node](float t) { node.set_local_scale(glm::mix(from, target, t)); });
}

void stop_tweens(Node& node) {
    if (auto* tweens = node.get<Tweens>()) tweens->cancel_tasks();
}

}  // namespace tamri
