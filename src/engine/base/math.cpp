/*
 * Converts between quaternions, Euler angles and directions, and does the arithmetic of
 * rectangles, boxes and transforms. The rotation functions share one convention: the columns of a
 * rotation matrix are where right, up and forward end up. Degenerate input, such as a zero
 * direction or an empty box, gets a plain result instead of NaN or a false extent.
 */
#include "engine/base/math.hpp"

#include <cmath>

namespace tamri {
namespace {

/// Rounding must not turn "no rotation" into 359.99999.
float whole_turn_angle(double radians) {
    constexpr double kNoise = 1e-4;
    const double degrees = glm::degrees(radians);
    if (std::abs(degrees) < kNoise) return 0;
    return static_cast<float>(degrees < 0 ? degrees + 360 : degrees);
}

}  // namespace

Quat from_euler(Vec3 degrees) {
    const Vec3 angles = glm::radians(degrees);
    return glm::angleAxis(angles.y, Vec3(0, 1, 0)) * glm::angleAxis(angles.x, Vec3(1, 0, 0)) *
           glm::angleAxis(angles.z, Vec3(0, 0, 1));
}

Vec3 to_euler(Quat rotation) {
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const glm::dvec3 right = axes[0], up = axes[1], forward = axes[2];
    // The length of forward's horizontal part, so never negative, which keeps the pitch between
    // straight up and straight down. A positive pitch looks down: forward (0, -1, 0) gives 90.
    const double level = std::hypot(forward.x, forward.z);
    const float pitch = whole_turn_angle(std::atan2(-forward.y, level));

    // Looking straight up or down, yaw and roll turn about the same axis: all of it counts as yaw.
    constexpr double kVertical = 1e-4;
    // Forward has no usable heading here, but right still has: without roll it is (cos yaw, 0,
    // -sin yaw).
    if (level < kVertical) return {pitch, whole_turn_angle(std::atan2(-right.z, right.x)), 0};
    return {pitch, whole_turn_angle(std::atan2(forward.x, forward.z)), whole_turn_angle(std::atan2(right.y, up.y))};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    constexpr float kTiny = 1e-6f;
    if (glm::length(forward) < kTiny) return kNoRotation;
    forward = glm::normalize(forward);
    Vec3 right = glm::cross(up, forward);
    if (glm::length(right) < kTiny) right = glm::cross({forward.y, forward.z, -forward.x}, forward);
    right = glm::normalize(right);
    // The up column is worked out afresh, so the up passed in need not be at right angles to
    // forward.
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

float signed_angle(float degrees) {
    // Takes off the nearest whole number of turns: 270 becomes -90. A tie goes to the even number,
    // so 540 becomes -180, which the next line turns into 180.
    const float angle = std::remainder(degrees, 360.f);
    return angle == -180 ? 180 : angle;
}

Rect Rect::intersection(const Rect& other) const {
    const Vec2 low = glm::max(min(), other.min());
    // Rectangles that lie apart get size 0, not a negative one: spans 0 to 2 and 5 to 6 give 2 -
    // 5, raised to 0.
    const Vec2 size = glm::max(glm::min(max(), other.max()) - low, 0.f);
    return {low.x, low.y, size.x, size.y};
}

bool Bounds::overlaps(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
}

Bounds Bounds::transformed(const Mat4& matrix) const {
    // Without this an empty box would become a point at the matrix's position, and no longer count
    // as empty.
    if (empty()) return {};
    const Vec3 middle = matrix * Vec4(centre(), 1);
    const Vec3 half = size() / 2.f;
    Vec3 reach(0);
    // Absolute values add up the farthest corner on each axis without visiting all eight: half
    // sizes (2, 1, 1) turned by 90 degrees about z reach (1, 2, 1).
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vec3(matrix[axis])) * half[axis];
    return {middle - reach, middle + reach};
}

Mat4 Transform::matrix() const {
    Mat4 matrix = glm::mat4_cast(rotation);
    // Scaling the columns, not the rows, applies the scale before the rotation.
    for (int axis = 0; axis < 3; ++axis) matrix[axis] *= scale[axis];
    matrix[3] = Vec4(position, 1);
    return matrix;
}

}  // namespace tamri
