#include "engine/render/normals.hpp"

namespace tamri {
namespace {

constexpr float kLargest = 511;
constexpr std::uint32_t kMask = 1023;

/// The signed ten bits of one axis.
float axis(std::uint32_t bits, int shift) {
    const auto steps = static_cast<int>(bits >> shift & kMask);
    return static_cast<float>(steps >= 512 ? steps - 1024 : steps);
}

/// The nearest whole number, halves away from zero. A body has a million normals, and std::round is a call.
int nearest(float value) {
    return static_cast<int>(value + (value < 0 ? -0.5f : 0.5f));
}

}  // namespace

PackedNormal::PackedNormal(Vec3 direction) {
    const float length = glm::length(direction);
    if (!(length > 0)) return;
    // Rounded, not cut towards zero, so that each axis is off by at most half a step.
    const Vec3 scaled = glm::clamp(direction * (kLargest / length), -kLargest, kLargest);
    const glm::ivec3 steps(nearest(scaled.x), nearest(scaled.y), nearest(scaled.z));
    bits_ = (steps.x & kMask) | (steps.y & kMask) << 10 | (steps.z & kMask) << 20;
}

PackedNormal::operator Vec3() const {
    const Vec3 steps(axis(bits_, 0), axis(bits_, 10), axis(bits_, 20));
    const float length = glm::length(steps);
    return length > 0 ? steps / length : Vec3(0);
}

std::vector<PackedNormal> packed_normals(std::span<const Vec3> directions) {
    return {directions.begin(), directions.end()};
}

std::vector<Vec3> unpacked_normals(std::span<const PackedNormal> normals) {
    return {normals.begin(), normals.end()};
}

}  // namespace tamri
