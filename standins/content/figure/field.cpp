/*
 * Describes solids as functions that give a roughly signed distance, negative inside, each paired
 * with a bounding box. The basic solids are made first and then passed to functions that combine
 * or deform them; every result holds its own copies of its inputs, so a finished field is a tree
 * of nested calls evaluated anew for each point. `blend` and `cut` also use the boxes to skip
 * parts too far away to matter, so a box that is too small changes the shape, not just its extent.
 */
#include "content/figure/field.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace tamri::figure {
namespace {

// Starting value for the minima and half the width of the box in `beyond`, so scenes must stay
// well within it.
constexpr float kFar = 1e4f;

// Values at least `softness` apart give the plain minimum; closer ones dip below it by up to a
// quarter of `softness`. With a = b = 1 and softness 0.4 the result is 1 - 0.16 / 1.6 = 0.9. A
// softness of 0 never reaches the division.
float soft_min(float a, float b, float softness) {
    const float nearness = softness - std::abs(a - b);
    return nearness > 0 ? std::min(a, b) - nearness * nearness / (4 * softness) : std::min(a, b);
}

float soft_max(float a, float b, float softness) {
    return -soft_min(-a, -b, softness);
}

Bounds padded(Bounds box, float margin) {
    return {box.low - margin, box.high + margin};
}

Bounds bounds_of(const Path& path) {
    Bounds box;
    for (const Knot& knot : path) box.add(knot.position, knot.radius);
    return box;
}

float distance_to_segment(const Knot& from, const Knot& to, vec3 point) {
    const vec3 edge = to.position - from.position;
    // The two knots must lie apart, as their squared distance is the divisor. For radii 1 and 3 at
    // x = 0 and x = 4, the point (1, 5, 0) gives t = 0.25, radius 1.5 and distance 3.5.
    const float t = std::clamp(glm::dot(point - from.position, edge) / glm::dot(edge, edge), 0.f, 1.f);
    return glm::length(point - from.position - edge * t) - glm::mix(from.radius, to.radius, t);
}

float distance_to_triangle(const Knot& a, const Knot& b, const Knot& c, vec3 point) {
    const vec3 pa = a.position - point, pb = b.position - point, pc = c.position - point;
    const vec3 normal = glm::cross(pb - pa, pc - pa);
    // These are the barycentric weights of the point's projection, times the squared length of the
    // normal. All positive means that it falls inside the triangle, and the same weights then
    // blend the radii.
    const vec3 areas{glm::dot(glm::cross(pb, pc), normal), glm::dot(glm::cross(pc, pa), normal),
                     glm::dot(glm::cross(pa, pb), normal)};
    if (areas.x > 0 && areas.y > 0 && areas.z > 0) {
        const float squared = glm::dot(normal, normal);
        return std::abs(glm::dot(pa, normal)) / std::sqrt(squared) -
               glm::dot(areas, vec3{a.radius, b.radius, c.radius}) / squared;
    }
    // Only edges that the projection is on or beyond can be nearest. Corners in one line give
    // three zeros, so all the edges are tried.
    float least = kFar;
    if (areas.x <= 0) least = distance_to_segment(b, c, point);
    if (areas.y <= 0) least = std::min(least, distance_to_segment(c, a, point));
    if (areas.z <= 0) least = std::min(least, distance_to_segment(a, b, point));
    return least;
}

/// Waves of length one that run in many directions: their sum is zero along the lines of a maze.
float maze(vec3 point) {
    // The first three numbers are a direction of about unit length, the fourth a phase in whole
    // turns, picked up by the 1 in the dot product.
    static const vec4 kWaves[] = {{0.94, 0.3, 0.16, 0.1},  {-0.2, 0.9, 0.39, 0.7},   {0.1, -0.35, 0.93, 0.3},
                                  {0.62, -0.7, 0.35, 0.9}, {-0.66, 0.08, 0.75, 0.5}, {0.45, 0.55, 0.7, 0.2},
                                  {0.48, 0.68, -0.55, 0.6}};
    float sum = 0;
    for (vec4 wave : kWaves) sum += std::sin(2 * std::numbers::pi_v<float> * glm::dot(wave, vec4{point, 1}));
    return sum / 2;
}

}  // namespace

vec3 Field::normal(vec3 point, float step) const {
    vec3 slope{0};
    // Four alternate corners of a cube suffice for the gradient: they sum to zero, so the value at
    // the point itself cancels out. Where no slope is left, the result is straight up.
    for (vec3 corner : {vec3{1, -1, -1}, vec3{-1, -1, 1}, vec3{-1, 1, -1}, vec3{1, 1, 1}}) {
        slope += corner * distance(point + corner * step);
    }
    return glm::length(slope) > 0 ? glm::normalize(slope) : vec3{0, 1, 0};
}

Field ball(vec3 centre, float radius) {
    return {{centre - radius, centre + radius}, [=](vec3 p) { return glm::distance(p, centre) - radius; }};
}

Field egg(vec3 centre, vec3 radii) {
    return {{centre - radii, centre + radii}, [=](vec3 p) {
                // The small shift keeps the centre from becoming 0 / 0. `reach` is 1 on the
                // surface, and dividing by the gradient's length turns it into an approximate
                // distance.
                const vec3 unit = (p - centre) / radii + 1e-6f;
                const float reach = glm::length(unit);
                return reach * (reach - 1) / glm::length(unit / radii);
            }};
}

Field block(vec3 centre, vec3 half_size, float rounding) {
    return {{centre - half_size, centre + half_size}, [=](vec3 p) {
                // The box is shrunk by `rounding` and the distance reduced by as much, so the
                // faces stay at `half_size`: with half size 1 and rounding 0.2, a face centre has
                // q.x = 0.2 and distance 0.
                const vec3 q = glm::abs(p - centre) - half_size + rounding;
                return glm::length(glm::max(q, 0.f)) + std::min(std::max({q.x, q.y, q.z}), 0.f) - rounding;
            }};
}

Field rod(const Path& path) {
    const Path curve = smoothed(path, path.size() > 2 ? 3 : 1);
    return {bounds_of(curve), [curve](vec3 p) {
                float least = kFar;
                for (std::size_t i = 1; i < curve.size(); ++i) {
                    least = std::min(least, distance_to_segment(curve[i - 1], curve[i], p));
                }
                return least;
            }};
}

// A fan of triangles from the hub to each pair of successive knots. None joins the last knot of
// the curve to the first.
Field plate(Knot hub, const Path& rim) {
    const Path curve = smoothed(rim, 3);
    Bounds box = bounds_of(curve);
    box.add(hub.position, hub.radius);
    return {box, [hub, curve](vec3 p) {
                float least = kFar;
                for (std::size_t i = 1; i < curve.size(); ++i) {
                    least = std::min(least, distance_to_triangle(hub, curve[i - 1], curve[i], p));
                }
                return least;
            }};
}

// Negative on the side that `direction` points to: from the origin along +y, the point (0, 2, 0)
// gives -2.
Field beyond(vec3 point, vec3 direction) {
    return {{vec3{-kFar}, vec3{kFar}},
            [point, n = glm::normalize(direction)](vec3 p) { return glm::dot(point - p, n); }};
}

Field blend(float softness, std::vector<Field> parts) {
    Bounds box;
    for (const Field& part : parts) {
        box.add(part.bounds.low);
        box.add(part.bounds.high);
    }
    return {padded(box, softness / 2), [softness, parts = std::move(parts)](vec3 p) {
                float least = kFar;
                for (const Field& part : parts) {
                    // A part at least `softness` above the minimum has no effect on it, and its
                    // value should be no less than the distance to its box. The 0 keeps parts
                    // whose box holds the point, which may be deeper than `least`.
                    if (part.bounds.distance(p) > std::max(least + softness, 0.f)) continue;
                    least = soft_min(least, part(p), softness);
                }
                return least;
            }};
}

Field cut(const Field& solid, float softness, std::vector<Field> holes) {
    return {solid.bounds, [solid, softness, holes = std::move(holes)](vec3 p) {
                float distance = solid(p);
                for (const Field& hole : holes) {
                    // A hole matters only while its distance is below `softness - distance`: at
                    // depth 1 with softness 0.2, up to 1.2 away.
                    if (hole.bounds.distance(p) > std::max(softness - distance, 0.f)) continue;
                    distance = soft_max(distance, -hole(p), softness);
                }
                return distance;
            }};
}

Field overlap(const Field& solid, float softness, std::vector<Field> others) {
    Bounds box = solid.bounds;
    for (const Field& other : others)
        box = {glm::max(box.low, other.bounds.low), glm::min(box.high, other.bounds.high)};
    return {box, [solid, softness, others = std::move(others)](vec3 p) {
                float distance = solid(p);
                // No part can be skipped by its box here, since being far from any one of them
                // puts the point outside the result.
                for (const Field& other : others) distance = soft_max(distance, other(p), softness);
                return distance;
            }};
}

Field grown(const Field& solid, float distance) {
    return {padded(solid.bounds, std::max(distance, 0.f)), [=](vec3 p) { return solid(p) - distance; }};
}

Field shell(const Field& solid, float thickness) {
    // The layer lies inward from the old surface, so the bounds still hold: at thickness 0.2,
    // depths 0 and 0.2 both give 0, and depth 0.1 gives -0.1.
    return {solid.bounds, [=](vec3 p) { return std::abs(solid(p) + thickness / 2) - thickness / 2; }};
}

Field symmetric(const Field& solid) {
    Bounds box = solid.bounds;
    // Only the half with positive x is ever sampled, so the box mirrors its high side and ignores
    // the old low one.
    box.low.x = -box.high.x;
    return {box, [=](vec3 p) { return solid({std::abs(p.x), p.y, p.z}); }};
}

Field placed(const Field& solid, vec3 position, float degrees, vec3 axis) {
    const glm::mat3 turn = glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
    Bounds box;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::bvec3 high{corner & 1, corner & 2, corner & 4};
        box.add(position + turn * glm::mix(solid.bounds.low, solid.bounds.high, high));
    }
    // A vector times a rotation matrix applies the inverse turn, which takes the point back into
    // the solid's own space.
    return {box, [=](vec3 p) { return solid((p - position) * turn); }};
}

Field furrowed(const Field& solid, float spacing, float depth) {
    return {solid.bounds, [=](vec3 p) {
                const float distance = solid(p);
                // The groove adds between 0 and `depth`, so it cannot move the surface this far,
                // and the costly part is skipped. As it only adds, the solid never outgrows its
                // bounds.
                if (std::abs(distance) > 3 * depth) return distance;
                // Parallels of latitude, bent by a maze: these lie evenly all over a rounded solid.
                const vec3 q = (p - solid.bounds.centre()) / spacing;
                const float half_length = solid.bounds.size().z / (2.4f * spacing);
                const float stripe =
                    half_length * std::atan2(glm::length(vec2{q}) * 1.5f, q.z) + 0.25f * maze(q / 1.7f);
                const float trough = 0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * stripe);
                return distance + depth * trough * trough;
            }};
}

Field rippled(const Field& solid, float wavelength, float height) {
    return {padded(solid.bounds, 3 * height), [=](vec3 p) {
                const float distance = solid(p);
                // The seven halved waves stay within 3.5 heights, so leaving out the ripple beyond
                // 8 does not shift the surface.
                return std::abs(distance) > 8 * height ? distance : distance + height * maze(p / wavelength);
            }};
}

}  // namespace tamri::figure
