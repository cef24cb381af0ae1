#include "engine/rays/geometry.hpp"

#include <algorithm>

namespace tamri {

Bounds padded(const Bounds& box) {
    constexpr float kShare = 1e-6f;
    if (box.empty()) return box;
    const Vec3 hair = (glm::abs(box.min) + glm::abs(box.max) + 1e-3f) * kShare;
    return {box.min - hair, box.max + hair};
}

/// Möller and Trumbore's test. In doubles and with a little overlap, no ray slips between two neighbours. The
/// barycentric weights are compared before they are divided by the determinant, so that a miss costs no division.
std::optional<TriangleHit> hit_triangle(const Ray& ray, const Triangle& triangle) {
    constexpr double kOverlap = 1e-7;
    const glm::dvec3 corner(triangle[0]), direction(ray.direction);
    const glm::dvec3 first = glm::dvec3(triangle[1]) - corner, second = glm::dvec3(triangle[2]) - corner;
    const glm::dvec3 across = glm::cross(direction, second);
    const double determinant = glm::dot(first, across);
    if (determinant == 0) return std::nullopt;

    // The weights times the determinant, made positive.
    const double sign = determinant > 0 ? 1 : -1, scale = determinant * sign;
    const double low = -kOverlap * scale, high = (1 + kOverlap) * scale;
    const glm::dvec3 offset = glm::dvec3(ray.origin) - corner;
    const double u = glm::dot(offset, across) * sign;
    if (u < low || u > high) return std::nullopt;
    const glm::dvec3 along = glm::cross(offset, first);
    const double v = glm::dot(direction, along) * sign;
    const double distance = glm::dot(second, along) * sign;
    if (v >= low && u + v <= high && distance >= 0) {
        const double weight_u = u / scale, weight_v = v / scale;
        return TriangleHit{static_cast<float>(distance / scale), Vec3(1 - weight_u - weight_v, weight_u, weight_v)};
    }
    return std::nullopt;
}

/// They are apart exactly if one of thirteen axes separates them.
bool triangle_touches_box(const Triangle& triangle, Vec3 half_size) {
    const auto separates = [&](Vec3 axis) {
        const auto [low, high] =
            std::minmax({glm::dot(triangle[0], axis), glm::dot(triangle[1], axis), glm::dot(triangle[2], axis)});
        const float reach = glm::dot(half_size, glm::abs(axis));
        return low > reach || high < -reach;
    };
    const Vec3 edges[] = {triangle[1] - triangle[0], triangle[2] - triangle[1], triangle[0] - triangle[2]};
    for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
        if (separates(axis)) return false;
        if (std::ranges::any_of(edges, [&](Vec3 edge) { return separates(glm::cross(axis, edge)); })) return false;
    }
    return !separates(glm::cross(edges[0], edges[1]));
}

Triangle transformed(const Triangle& triangle, const Mat4& matrix) {
    return {matrix * Vec4(triangle[0], 1), matrix * Vec4(triangle[1], 1), matrix * Vec4(triangle[2], 1)};
}

}  // namespace tamri
