/*
 * Samples keyframe curves and writes the results into transforms. Curve::apply gets a Vec4 from
 * value_at and turns it into the part of the transform that the curve moves. value_at relies on
 * what check tests, so a curve must pass check before it is applied.
 */
#include "engine/animation/clip.hpp"

#include <algorithm>

#include "engine/base/error.hpp"

namespace tamri {
namespace {

constexpr std::size_t kValuesPerCubicKey = 3;

// The constructor takes w first, while the curve stores it last. A cubic blend of rotations is not
// of unit length, hence the normalizing.
Quat as_rotation(Vec4 value) {
    return glm::normalize(Quat(value.w, value.x, value.y, value.z));
}

Vec4 as_value(Quat rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

Vec4 value_at(const Curve& curve, float time) {
    const bool cubic = curve.interpolation == Curve::Interpolation::Cubic;
    const auto value = [&](std::size_t key) { return curve.values[cubic ? key * kValuesPerCubicKey + 1 : key]; };
    // The first key later than `time`. With times 0, 1, 1, 2 and time 1 it is key 3, so of two
    // keys at one time the later counts, and span is above 0.
    const std::size_t next = std::ranges::upper_bound(curve.times, time) - curve.times.begin();
    if (next == 0) return value(0);
    if (next == curve.times.size() || curve.interpolation == Curve::Interpolation::Step) return value(next - 1);

    const float span = curve.times[next] - curve.times[next - 1];
    const float t = (time - curve.times[next - 1]) / span;
    const Vec4 from = value(next - 1), to = value(next);
    if (cubic) {
        // The slope out of key next - 1 is the last of its three values: for next = 1 it is at 2,
        // and the slope into key 1 is at 3.
        const Vec4 slope_out = curve.values[next * kValuesPerCubicKey - 1];
        const Vec4 slope_in = curve.values[next * kValuesPerCubicKey];
        // A cubic Hermite curve. Slopes are per second, hence the factor span; at t = 0 their term
        // vanishes and the key's own value is left.
        return glm::mix(from, to, t * t * (3 - 2 * t)) + (slope_out * (1 - t) - slope_in * t) * (span * t * (1 - t));
    }
    if (curve.property == Curve::Property::Rotation) return as_value(glm::slerp(as_rotation(from), as_rotation(to), t));
    return glm::mix(from, to, t);
}

}  // namespace

void Curve::add_key(float time, Vec3 vector) {
    times.push_back(time);
    values.emplace_back(vector, 0);
}

void Curve::add_key(float time, Quat rotation) {
    times.push_back(time);
    values.push_back(as_value(rotation));
}

void Curve::check() const {
    const std::size_t per_key = interpolation == Interpolation::Cubic ? kValuesPerCubicKey : 1;
    if (times.empty() || values.size() != times.size() * per_key) {
        throw Error("A curve of \"{}\" has {} times and {} values", target, times.size(), values.size());
    }
    if (times.front() < 0 || !std::ranges::is_sorted(times)) throw Error("A curve of \"{}\" goes back in time", target);
}

void Curve::apply(float time, Transform& transform) const {
    const Vec4 value = value_at(*this, time);
    switch (property) {
        case Property::Position:
            transform.position = value;
            break;
        case Property::Rotation:
            transform.rotation = as_rotation(value);
            break;
        case Property::Scale:
            transform.scale = value;
            break;
    }
}

float AnimationClip::duration() const {
    float duration = 0;
    for (const Curve& curve : curves) duration = std::max(duration, curve.times.empty() ? 0 : curve.times.back());
    return duration;
}

float Timeline::duration() const {
    float duration = 0;
    for (const ClipPtr& track : tracks) duration = std::max(duration, track->duration());
    return duration;
}

}  // namespace tamri
