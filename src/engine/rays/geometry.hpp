#pragma once

#include <array>
#include <optional>

#include "engine/base/math.hpp"

// Where rays and boxes meet simple shapes. A ray's direction may have any length here, and distances are multiples of
// it: so they stay the same when the ray is taken into a node's own space.
namespace tamri {

using Triangle = std::array<Vec3, 3>;

/// A ray, made ready to be tried against many boxes.
class BoxProbe {
public:
    explicit BoxProbe(const Ray& ray) : origin_(ray.origin) {
        // A finite slope keeps a ray that runs along a face from giving 0 times infinity.
        for (int axis = 0; axis < 3; ++axis) slope_[axis] = glm::clamp(1 / ray.direction[axis], -kSteepest, kSteepest);
    }

    /// The distance at which the ray enters `box`, if it does so before `limit`; negative if it starts inside.
    std::optional<float> entry(const Bounds& box, float limit) const {
        const Vec3 low = (box.min - origin_) * slope_, high = (box.max - origin_) * slope_;
        const Vec3 nearer = glm::min(low, high), farther = glm::max(low, high);
        const float in = glm::max(nearer.x, glm::max(nearer.y, nearer.z));
        const float out = glm::min(farther.x, glm::min(farther.y, farther.z));
        if (enters(in, out, limit) && !box.empty()) return in;
        return std::nullopt;
    }

    /// Whether a ray that is inside a box from `in` to `out` along it enters it before `limit`.
    static bool enters(float in, float out, float limit) {
        out *= kRoundingSlack;
        return int{in <= out} & int{out >= 0} & int{in <= limit};  // without branches
    }

    Vec3 origin() const { return origin_; }
    /// The inverse of the direction, axis by axis.
    Vec3 slopes() const { return slope_; }

private:
    static constexpr float kSteepest = 1e30f;
    static constexpr float kRoundingSlack = 1.000001f;

    Vec3 origin_;
    Vec3 slope_;
};

/// `box`, a hair larger, so that what lies exactly on its faces is safely inside.
Bounds padded(const Bounds& box);

struct TriangleHit {
    float distance;
    Vec3 weights;  ///< of the three corners
};

/// From either side.
std::optional<TriangleHit> hit_triangle(const Ray& ray, const Triangle& triangle);

/// A box that is turned any way in the world.
struct OrientedBox {
    Mat4 to_world;  ///< from its centre and axes, without scale
    Vec3 half_size;
};

/// Whether `triangle` reaches into the box from -`half_size` to `half_size`.
bool triangle_touches_box(const Triangle& triangle, Vec3 half_size);

Triangle transformed(const Triangle& triangle, const Mat4& matrix);

}  // namespace tamri
