#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace tamri::figure {

using glm::vec2;
using glm::vec3;
using glm::vec4;

/// An axis-aligned box, empty until something is added.
struct Bounds {
    vec3 low{1e9f};
    vec3 high{-1e9f};

    void add(vec3 point, float radius = 0) {
        low = glm::min(low, point - radius);
        high = glm::max(high, point + radius);
    }
    vec3 centre() const { return (low + high) / 2.f; }
    vec3 size() const { return high - low; }
    /// Zero inside the box.
    float distance(vec3 point) const { return glm::length(glm::max(glm::max(low - point, point - high), 0.f)); }
};

/// An indexed triangle mesh, counter-clockwise seen from outside.
struct Shape {
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec4> colours;  ///< Empty, or one a vertex, in [0, 1]: multiplies the structure's colour.
    std::vector<std::uint32_t> indices;

    bool operator==(const Shape&) const = default;
};

/// A place on a shape, with the outward normal there.
struct SurfacePoint {
    vec3 position;
    vec3 normal;
};

Bounds bounds(const Shape& shape);
/// The volume that a closed shape holds; negative if it is inside out.
float volume(const Shape& shape);
/// The shape's mirror image in the plane x = 0.
Shape mirrored(Shape shape);
void append(Shape& shape, const Shape& other);
/// Sets smooth normals from the triangles.
void compute_normals(Shape& shape);
/// Turns a closed shape the right side out, and sets its normals.
void face_outward(Shape& shape);

/// The point of a shape (not empty) that is nearest to `point`.
SurfacePoint nearest_point(const Shape& shape, vec3 point);
/// Where a ray first meets the shape, from either side.
std::optional<SurfacePoint> cast_ray(const Shape& shape, vec3 origin, vec3 direction);

/// A point of a path, and the radius there.
struct Knot {
    vec3 position;
    float radius;

    Knot(vec3 position, float radius) : position(position), radius(radius) {}
    Knot(float x, float y, float z, float radius) : position(x, y, z), radius(radius) {}
};
using Path = std::vector<Knot>;

/// The place at `t` in [0, 1] on the smooth curve through the knots, which lie at equal steps of `t`.
Knot along(const Path& path, float t);
/// The smooth curve through the knots, with `steps` pieces between neighbours.
Path smoothed(const Path& path, int steps);
/// A closed tube with round ends along the smooth curve through at least two knots.
Shape tube(const Path& path, int sides = 8, int steps = 4);
/// A flat tube: the knots' radii give its width, and its broad side faces the way that `facing` gives for each place.
Shape strap(const Path& path, float flatness, const std::function<vec3(vec3)>& facing, int sides = 8, int steps = 4);
Shape ellipsoid(vec3 centre, vec3 radii, int sides = 16);
/// Joins rings of `sides` points each and closes both ends. The first and last of `points` are the two tips.
Shape loft(std::vector<vec3> points, int sides);

}  // namespace tamri::figure
