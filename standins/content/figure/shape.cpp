/*
 * Builds triangle meshes and answers questions about them. Straps, tubes and ellipsoids list their
 * points as a tip, equal rings and another tip, and loft() joins these into triangles, turns them
 * outward and derives the normals. Three entries in indices make a triangle, and their winding
 * decides both the sign of the volume and the way computed normals point. nearest_point() and
 * cast_ray() try the triangles one by one and blend positions and stored normals with the same
 * corner weights, so normals must be filled in before they are called.
 */
#include "content/figure/shape.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace tamri::figure {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Triangle = std::array<vec3, 3>;

Triangle corners(const Shape& shape, const std::vector<vec3>& values, std::size_t first) {
    return {values[shape.indices[first]], values[shape.indices[first + 1]], values[shape.indices[first + 2]]};
}

vec3 blend(const Triangle& triangle, vec3 weights) {
    return triangle[0] * weights.x + triangle[1] * weights.y + triangle[2] * weights.z;
}

SurfacePoint surface_point(const Shape& shape, std::size_t first, vec3 weights) {
    return {blend(corners(shape, shape.positions, first), weights),
            glm::normalize(blend(corners(shape, shape.normals, first), weights))};
}

/// The corner weights of the triangle's point that is nearest to `point`.
vec3 nearest_weights(const Triangle& triangle, vec3 point) {
    const auto& [a, b, c] = triangle;
    const vec3 normal = glm::cross(b - a, c - a);
    // Each value is twice the area of the part opposite a corner, signed and scaled by the
    // normal's length. All are positive just when the point lies over the inside of the triangle,
    // and their shares of the sum are then the corner weights.
    const vec3 areas{glm::dot(glm::cross(c - b, point - b), normal), glm::dot(glm::cross(a - c, point - c), normal),
                     glm::dot(glm::cross(b - a, point - a), normal)};
    if (areas.x > 0 && areas.y > 0 && areas.z > 0) return areas / (areas.x + areas.y + areas.z);

    // Otherwise the nearest point is on an edge. Triangles without area also end up here, as their
    // values above are all zero, so the sum is never a zero divisor.
    vec3 best{1, 0, 0};
    for (int from = 0; from < 3; ++from) {
        const int to = (from + 1) % 3;
        const vec3 edge = triangle[to] - triangle[from];
        vec3 weights{0};
        // The small addition makes an edge of no length give 0 instead of dividing zero by zero.
        weights[to] = std::clamp(glm::dot(point - triangle[from], edge) / (glm::dot(edge, edge) + 1e-20f), 0.f, 1.f);
        weights[from] = 1 - weights[to];
        if (glm::distance(blend(triangle, weights), point) < glm::distance(blend(triangle, best), point)) {
            best = weights;
        }
    }
    return best;
}

// Swapping two corners reverses the winding. Normals are left alone, so the caller must bring them
// into line.
void turn_inside_out(Shape& shape) {
    for (std::size_t i = 0; i < shape.indices.size(); i += 3) std::swap(shape.indices[i], shape.indices[i + 1]);
}

// Starts at centre + u and turns towards v; four sides give +u, +v, -u and -v. The first point is
// not repeated at the end.
void add_ring(std::vector<vec3>& points, vec3 centre, vec3 u, vec3 v, int sides) {
    for (int side = 0; side < sides; ++side) {
        const float angle = 2 * kPi * side / sides;
        points.push_back(centre + u * std::cos(angle) + v * std::sin(angle));
    }
}

}  // namespace

Bounds bounds(const Shape& shape) {
    Bounds box;
    for (vec3 position : shape.positions) box.add(position);
    return box;
}

// Adds up signed tetrahedra between each triangle and the first vertex, which is right only for a
// closed mesh. It is positive when triangles run anticlockwise as seen from outside. An empty
// shape gives 0.
float volume(const Shape& shape) {
    float sum = 0;
    for (std::size_t i = 0; i < shape.indices.size(); i += 3) {
        const auto [a, b, c] = corners(shape, shape.positions, i);
        sum += glm::dot(a - shape.positions[0], glm::cross(b - a, c - a));
    }
    return sum / 6;
}

Shape mirrored(Shape shape) {
    for (vec3& position : shape.positions) position.x = -position.x;
    for (vec3& normal : shape.normals) normal.x = -normal.x;
    // A reflection reverses the winding, so without this the volume would turn negative and the
    // triangles would disagree with their normals.
    turn_inside_out(shape);
    return shape;
}

// Colours are either absent or one for each position, and white fills in for the side that has
// none: 3 plain vertices followed by 2 coloured ones give 3 white and then the 2. The two shapes
// must be different objects, as the indices grow while the other's are read.
void append(Shape& shape, const Shape& other) {
    const auto offset = static_cast<std::uint32_t>(shape.positions.size());
    if (!other.colours.empty()) {
        // Must come before the positions grow, so that the other's colours start at its first
        // vertex.
        shape.colours.resize(offset, vec4{1});
        shape.colours.insert(shape.colours.end(), other.colours.begin(), other.colours.end());
    }
    shape.positions.insert(shape.positions.end(), other.positions.begin(), other.positions.end());
    shape.normals.insert(shape.normals.end(), other.normals.begin(), other.normals.end());
    if (!shape.colours.empty()) shape.colours.resize(shape.positions.size(), vec4{1});
    for (std::uint32_t index : other.indices) shape.indices.push_back(index + offset);
}

void compute_normals(Shape& shape) {
    shape.normals.assign(shape.positions.size(), vec3{0});
    for (std::size_t i = 0; i < shape.indices.size(); i += 3) {
        const auto [a, b, c] = corners(shape, shape.positions, i);
        // The cross product is as long as twice the triangle's area, so large triangles count for
        // more at a shared vertex.
        for (int corner = 0; corner < 3; ++corner) shape.normals[shape.indices[i + corner]] += glm::cross(b - a, c - a);
    }
    for (vec3& normal : shape.normals) normal = glm::length(normal) > 0 ? glm::normalize(normal) : vec3{0, 1, 0};
}

void face_outward(Shape& shape) {
    // The turning comes first because the normals are computed from the winding.
    if (volume(shape) < 0) turn_inside_out(shape);
    compute_normals(shape);
}

SurfacePoint nearest_point(const Shape& shape, vec3 point) {
    float least = std::numeric_limits<float>::max();
    SurfacePoint nearest{};
    for (std::size_t i = 0; i < shape.indices.size(); i += 3) {
        const Triangle triangle = corners(shape, shape.positions, i);
        const vec3 weights = nearest_weights(triangle, point);
        if (const float distance = glm::distance(blend(triangle, weights), point); distance < least) {
            least = distance;
            nearest = surface_point(shape, i, weights);
        }
    }
    return nearest;
}

std::optional<SurfacePoint> cast_ray(const Shape& shape, vec3 origin, vec3 direction) {
    constexpr float kSeam = 1e-4f;  // so that no ray slips between two triangles
    float least = std::numeric_limits<float>::max();
    std::optional<SurfacePoint> hit;
    for (std::size_t i = 0; i < shape.indices.size(); i += 3) {
        const auto [a, b, c] = corners(shape, shape.positions, i);
        const vec3 p = glm::cross(direction, c - a);
        const float determinant = glm::dot(b - a, p);
        // The ray is parallel to the triangle, or the triangle has no area.
        if (determinant == 0) continue;
        const vec3 q = glm::cross(origin - a, b - a);
        const float u = glm::dot(origin - a, p) / determinant;
        const float v = glm::dot(direction, q) / determinant;
        const float t = glm::dot(c - a, q) / determinant;
        // The distance t counts in lengths of direction. Triangles are hit from either side, those
        // behind the origin are passed over, and of equal hits the first is kept.
        if (u < -kSeam || v < -kSeam || u + v > 1 + kSeam || t < 0 || t >= least) continue;
        least = t;
        hit = surface_point(shape, i, {1 - u - v, u, v});
    }
    return hit;
}

Knot along(const Path& path, float t) {
    const int last = static_cast<int>(path.size()) - 1;
    if (last == 0) return path[0];
    // Knots are spread evenly over t whatever their spacing: with 5 knots, t = 0.6 gives 2.4, so
    // span 2 and s = 0.4. The clamp lets t = 1 end the last span instead of starting one beyond
    // it.
    const int span = std::clamp(static_cast<int>(t * last), 0, last - 1);
    const float s = t * last - span;
    const auto knot = [&](int i) { return vec4{path[i].position, path[i].radius}; };
    const vec4 from = knot(span);
    const vec4 to = knot(span + 1);
    // Tangents are limited by the span's own length, or a short span beside a long one would loop.
    const float limit = 1.5f * glm::distance(vec3{from}, vec3{to});
    const auto tangent = [&](vec4 d) { return d * std::min(1.f, limit / (glm::length(vec3{d}) + 1e-9f)); };
    const vec4 leaving = span > 0 ? tangent((to - knot(span - 1)) / 2.f) : to - from;
    const vec4 arriving = span + 1 < last ? tangent((knot(span + 2) - from) / 2.f) : to - from;
    // A cubic that meets both knots exactly and leaves and arrives along the tangents. The radius
    // is carried as the fourth component.
    const vec4 value = glm::mix(from, to, s * s * (3 - 2 * s)) + s * (1 - s) * ((1 - s) * leaving - s * arriving);
    // The curve may undershoot, so the radius is kept from falling below that of the thinner end.
    return {vec3{value}, std::max(value.w, std::min(from.w, to.w))};
}

Path smoothed(const Path& path, int steps) {
    // Three knots at 4 steps give 8 pieces and so 9 knots.
    const int pieces = (static_cast<int>(path.size()) - 1) * steps;
    Path curve{path.front()};
    for (int i = 1; i <= pieces; ++i) curve.push_back(along(path, static_cast<float>(i) / pieces));
    return curve;
}

// Expects one tip, then rings of exactly `sides` points, then the other tip. With 8 sides and 26
// points, the last tip is 25 and there are 3 rings. Either winding will do, as face_outward()
// settles it.
Shape loft(std::vector<vec3> points, int sides) {
    Shape shape{.positions = std::move(points)};
    const auto tip = static_cast<std::uint32_t>(shape.positions.size() - 1);
    const int rings = static_cast<int>(tip - 1) / sides;
    const auto at = [&](int ring, int side) -> std::uint32_t {
        return ring < 0 ? 0 : ring == rings ? tip : 1 + ring * sides + side % sides;
    };
    for (int ring = -1; ring < rings; ++ring) {
        for (int side = 0; side < sides; ++side) {
            const auto a = at(ring, side), b = at(ring, side + 1), c = at(ring + 1, side + 1), d = at(ring + 1, side);
            // At a tip one side of the quad shrinks to a point, and the triangle on that side is
            // left out.
            if (a != b) shape.indices.insert(shape.indices.end(), {a, b, c});
            if (c != d) shape.indices.insert(shape.indices.end(), {a, c, d});
        }
    }
    face_outward(shape);
    return shape;
}

Shape strap(const Path& path, float flatness, const std::function<vec3(vec3)>& facing, int sides, int steps) {
    constexpr float kCapRing = 0.7071f;  // one more ring half way round each end
    const Path curve = smoothed(path, steps);
    const std::size_t last = curve.size() - 1;
    std::vector<vec3> points;
    vec3 u{0.36f, 0.48f, 0.8f};
    for (std::size_t i = 0; i <= last; ++i) {
        const auto [centre, radius] = curve[i];
        // Uses the knots on both sides, or the one there is at an end. The two must not coincide,
        // so a path needs at least two distinct knots.
        const vec3 ahead = glm::normalize(curve[std::min(i + 1, last)].position - curve[i ? i - 1 : 0].position);
        // Without a facing, the u of the ring before is used again, which keeps the rings from
        // twisting against each other along a bend.
        const vec3 v = glm::normalize(glm::cross(ahead, facing ? facing(centre) : u));
        // This is the facing made square to the path, so flatness thins the strap along the facing
        // while v keeps the full width.
        u = glm::cross(v, ahead) * flatness;
        const float cap = radius * kCapRing;
        if (i == 0) {
            points.push_back(centre - ahead * radius);
            add_ring(points, centre - ahead * cap, u * cap, v * cap, sides);
        }
        add_ring(points, centre, u * radius, v * radius, sides);
        if (i == last) {
            add_ring(points, centre + ahead * cap, u * cap, v * cap, sides);
            points.push_back(centre + ahead * radius);
        }
    }
    return loft(std::move(points), sides);
}

Shape tube(const Path& path, int sides, int steps) {
    return strap(path, 1, nullptr, sides, steps);
}

Shape ellipsoid(vec3 centre, vec3 radii, int sides) {
    // With 8 sides there are 5 bands, so 4 rings between the tips, from the bottom up.
    const int bands = sides / 2 + 1;
    std::vector<vec3> points{centre - vec3{0, radii.y, 0}};
    for (int band = 1; band < bands; ++band) {
        const float angle = kPi * band / bands;
        add_ring(points, centre - vec3{0, radii.y * std::cos(angle), 0}, {radii.x * std::sin(angle), 0, 0},
                 {0, 0, radii.z * std::sin(angle)}, sides);
    }
    points.push_back(centre + vec3{0, radii.y, 0});
    return loft(std::move(points), sides);
}

}  // namespace tamri::figure
