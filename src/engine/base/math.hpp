#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

// The world is left-handed: x right, y up, z forward. Screen points are pixels from the bottom left.
namespace tamri {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Quat kNoRotation{1, 0, 0, 0};

/// The rotation by `degrees` about z, then x, then y.
Quat from_euler(Vec3 degrees);
/// The Euler angles of `rotation`, each in [0, 360). The one about x lies within 90 degrees of the horizon.
Vec3 to_euler(Quat rotation);
/// The rotation that turns +z to `forward` and +y as near to `up` as it can.
Quat look_rotation(Vec3 forward, Vec3 up = {0, 1, 0});
/// `degrees` brought into (-180, 180].
float signed_angle(float degrees);

/// Red, green, blue (as shown, not linear) and straight alpha, each from 0 to 1.
using Color = glm::vec4;

/// The colour 0xRRGGBB.
constexpr Color rgb(unsigned code, float alpha = 1) {
    return {(code >> 16 & 255) / 255.f, (code >> 8 & 255) / 255.f, (code & 255) / 255.f, alpha};
}

namespace colors {
inline constexpr Color kClear{0, 0, 0, 0}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};
inline constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
inline constexpr Color kMagenta{1, 0, 1, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1};
}  // namespace colors

/// A rectangle, from its bottom left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Rect intersection(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

/// A box along the axes; empty until something is added.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    Vec3 centre() const { return (min + max) / 2.f; }
    Vec3 size() const { return empty() ? Vec3(0) : max - min; }
    void add(Vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void add(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    bool overlaps(const Bounds& other) const;
    /// The box around this one after `matrix`.
    Bounds transformed(const Mat4& matrix) const;
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  ///< of length 1

    Vec3 at(float distance) const { return origin + direction * distance; }
};

/// Scale, then rotation, then position.
struct Transform {
    Vec3 position{0};
    Quat rotation = kNoRotation;
    Vec3 scale{1};

    Mat4 matrix() const;
};

}  // namespace tamri
