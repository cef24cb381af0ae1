/*
 * Turns a signed distance field, negative inside, into a triangle mesh and shades it. mesh() works
 * in a fixed order: the net yields positions and indices, simplification thins and renumbers them,
 * and only then are normals filled in. shade_hollows() is a separate pass that needs those normals
 * and a field to probe. Positions, normals and colours run in parallel, so vertices can't be
 * renumbered once the later arrays are filled.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <meshoptimizer.h>

#include "content/figure/field.hpp"

namespace tamri::figure {
namespace {

using glm::ivec3;

/// Surface nets: a vertex in each grid cell that the surface crosses, and a quad round each edge that it crosses. The
/// field is sampled only near the surface.
class SurfaceNet {
public:
    // Sizes count samples, not cells. A solid 10 cells wide gets ceil(10 + 4.6 + 1) = 16 samples
    // along that axis, which bound 15 cells.
    SurfaceNet(const Field& solid, float cell)
        : solid_(solid),
          cell_(cell),
          origin_(solid.bounds.low - kMargin * cell),
          size_(glm::ceil(solid.bounds.size() / cell + 2 * kMargin + 1.f)),
          samples_(static_cast<std::size_t>(size_.x) * size_.y * size_.z, kUnknown),
          vertices_(samples_.size(), kNone) {}

    Shape build() && {
        search({0, 0, 0}, static_cast<int>(std::bit_ceil<unsigned>(std::max({size_.x, size_.y, size_.z}))));
        // Joining adds the cells that the search missed, where the field overstates the distance.
        for (std::size_t i = 0; i < cells_.size(); ++i) join(cells_[i]);
        return std::move(shape_);
    }

private:
    static constexpr float kMargin = 2.3f;
    static constexpr float kUnknown = std::numeric_limits<float>::max();
    static constexpr std::uint32_t kNone = ~0u;

    static ivec3 corner(int bits) { return {bits & 1, bits >> 1 & 1, bits >> 2}; }
    std::size_t index(ivec3 at) const { return (static_cast<std::size_t>(at.z) * size_.y + at.y) * size_.x + at.x; }

    float sample(ivec3 at) {
        float& value = samples_[index(at)];
        if (value == kUnknown) {
            // Border samples count as outside whatever the field says. This closes the surface and
            // keeps the neighbours that join() asks for within the grid, since no crossed edge can
            // lie in a border face.
            const bool border = std::min({at.x, at.y, at.z}) == 0 || glm::any(glm::equal(at, size_ - 1));
            value = border ? cell_ : solid_(origin_ + vec3{at} * cell_);
        }
        return value;
    }

    void search(ivec3 low, int width) {
        if (glm::any(glm::greaterThanEqual(low, size_ - 1))) return;
        if (width == 1) {
            vertex(low);
            return;
        }
        // Drops a cube whose centre is too far from the surface. At width 8 the limit is 8.8
        // cells, beyond the 6.9 from centre to corner. At width 2 it is 1 cell, short of the 1.7
        // to a corner, so cells that are barely touched are left to join().
        if (std::abs(solid_(origin_ + vec3{low + width / 2} * cell_)) > width * cell_ * (width > 2 ? 1.1f : 0.5f))
            return;
        for (int i = 0; i < 8; ++i) search(low + corner(i) * (width / 2), width / 2);
    }

    std::uint32_t vertex(ivec3 cell) {
        std::uint32_t& found = vertices_[index(cell)];
        if (found != kNone) return found;
        float values[8];
        for (int i = 0; i < 8; ++i) values[i] = sample(cell + corner(i));
        vec4 crossings{0};
        for (int from = 0; from < 8; ++from) {
            // Where the axis bit is already set, `to` equals `from` and the pair is skipped, so
            // each of the 12 edges counts once. Corner values of -0.1 and 0.3 give t = 0.25.
            for (int axis : {1, 2, 4}) {
                const int to = from | axis;
                if ((values[from] < 0) == (values[to] < 0)) continue;
                const float t = values[from] / (values[from] - values[to]);
                crossings += vec4{glm::mix(vec3{corner(from)}, vec3{corner(to)}, t), 1};
            }
        }
        if (crossings.w == 0) return kNone;
        // The vertex number is also the place in cells_ and in positions, so the two must grow
        // together.
        found = static_cast<std::uint32_t>(cells_.size());
        cells_.push_back(cell);
        shape_.positions.push_back(origin_ + (vec3{cell} + vec3{crossings} / crossings.w) * cell_);
        return found;
    }

    void join(ivec3 cell) {
        const bool inside = sample(cell) < 0;
        for (int axis = 0; axis < 3; ++axis) {
            const ivec3 ahead = corner(1 << axis);
            // An edge gets its quad only from the cell at whose low corner it starts. Edges that
            // end at the far corner start in other cells, so those cells are created here and
            // queued.
            if ((sample(cell + corner(7) - ahead) < 0) != (sample(cell + corner(7)) < 0))
                vertex(cell + corner(7) - ahead);
            if (inside == (sample(cell + ahead) < 0)) continue;
            ivec3 u = corner(1 << (axis + 1) % 3), v = corner(1 << (axis + 2) % 3);
            // Swapping u and v reverses the winding, so the quad faces outward whichever end of
            // the edge is inside.
            if (!inside) std::swap(u, v);
            const auto a = vertex(cell), b = vertex(cell - u), c = vertex(cell - u - v), d = vertex(cell - v);
            shape_.indices.insert(shape_.indices.end(), {a, b, c, a, c, d});
        }
    }

    const Field& solid_;
    float cell_;
    vec3 origin_;
    ivec3 size_;
    std::vector<float> samples_;
    std::vector<std::uint32_t> vertices_;
    std::vector<ivec3> cells_;
    Shape shape_;
};

/// Removes and returns the triangles that start within the box.
std::vector<std::uint32_t> take_triangles(Shape& shape, Bounds box) {
    std::vector<std::uint32_t> taken, left;
    for (auto first = shape.indices.begin(); first != shape.indices.end(); first += 3) {
        auto& list = box.distance(shape.positions[*first]) == 0 ? taken : left;
        list.insert(list.end(), first, first + 3);
    }
    shape.indices = std::move(left);
    return taken;
}

void simplify(Shape& shape, float tolerance, Bounds detailed) {
    const std::vector<std::uint32_t> kept = take_triangles(shape, detailed);
    auto& [positions, normals, colours, indices] = shape;
    const float scale = meshopt_simplifyScale(&positions[0].x, positions.size(), sizeof(vec3));
    // The target count is 0, so only the tolerance limits the thinning; dividing by the scale
    // makes it relative, as the library expects. Taking out the detailed triangles left an open
    // border, which is locked so that they still fit when they are put back.
    indices.resize(meshopt_simplify(indices.data(), indices.data(), indices.size(), &positions[0].x, positions.size(),
                                    sizeof(vec3), 0, tolerance / scale, meshopt_SimplifyLockBorder, nullptr));
    indices.insert(indices.end(), kept.begin(), kept.end());
    positions.resize(meshopt_optimizeVertexFetch(positions.data(), indices.data(), indices.size(), positions.data(),
                                                 positions.size(), sizeof(vec3)));
}

}  // namespace

Shape mesh(const Field& solid, float cell, float tolerance, Bounds detailed) {
    Shape shape = SurfaceNet{solid, cell}.build();
    // simplify() reads positions[0], so an empty mesh must leave here.
    if (shape.indices.empty()) return shape;
    simplify(shape, tolerance, detailed);
    compute_normals(shape);
    // The field knows the normal better than the coarse triangles do, except at creases and in very thin plates.
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        const vec3 exact = solid.normal(shape.positions[i], cell * 0.7f);
        // At a crease the wide and the narrow probe disagree. The field's normal is then used only
        // if it lies within about 41 degrees of the triangles' normal (cosine 0.75).
        const bool smooth_here = glm::dot(exact, solid.normal(shape.positions[i], cell * 0.2f)) > 0.995f;
        if (smooth_here || glm::dot(exact, shape.normals[i]) > 0.75f) shape.normals[i] = exact;
    }
    return shape;
}

void shade_hollows(Shape& shape, const Field& solid, float reach) {
    constexpr float kDarkest = 0.5f;
    shape.colours.resize(shape.positions.size(), vec4{1});
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        float openness = 0;
        for (float step : {reach / 2, reach}) {
            // Over open ground the distance equals the step and each probe adds 0.5. With reach 2,
            // readings of 0.5 and 0.6 add 0.25 and 0.15; 0.4 * 1.3 = 0.52 then gives a brightness
            // of 0.76.
            openness += std::clamp(solid(shape.positions[i] + shape.normals[i] * step) / step, 0.f, 1.f) / 2;
        }
        shape.colours[i] *= vec4{vec3{glm::mix(kDarkest, 1.f, std::min(1.f, openness * 1.3f))}, 1};
    }
}

}  // namespace tamri::figure
