#include "content/figure/envelope.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tamri::figure {
namespace {

using glm::ivec3;

constexpr float kFar = 1e6f;

/// A number for each cell of a box.
struct Grid {
    ivec3 size;
    std::vector<float> values;

    int stride(int axis) const { return axis == 0 ? 1 : axis == 1 ? size.x : size.x * size.y; }
    int index(ivec3 at) const { return (at.z * size.y + at.y) * size.x + at.x; }
    int count() const { return static_cast<int>(values.size()); }

    /// Folds into each value those up to `reach` cells away along each axis in turn. Rows run on into each other,
    /// which does no harm while the grid has an empty margin.
    template <class Fold>
    void sweep(int reach, Fold fold) {
        for (int axis = 0; axis < 3; ++axis) {
            const std::vector<float> before = values;
            for (int offset = -reach; offset <= reach; ++offset) {
                const int shift = offset * stride(axis);
                const int last = std::min(count(), count() - shift);
                for (int i = std::max(0, -shift); i < last; ++i)
                    values[i] = fold(values[i], before[i + shift], before[i], offset);
            }
        }
    }

    /// Turns zeros and kFar into the distance in cells to the nearest zero, up to `reach`.
    void measure_distances(int reach) {
        sweep(reach,
              [](float value, float other, float, int offset) { return std::min(value, other + offset * offset); });
        for (float& value : values) value = std::min<float>(std::sqrt(value), reach);
    }

    void blur() {
        sweep(1, [](float value, float other, float own, int) { return value + (other - own) / 3; });
    }

    float sample(vec3 at) const {
        const ivec3 low{at};
        const vec3 t = at - vec3{low};
        const auto row = [&](int y, int z) {
            const int i = index(low + ivec3{0, y, z});
            return glm::mix(values[i], values[i + 1], t.x);
        };
        return glm::mix(glm::mix(row(0, 0), row(1, 0), t.y), glm::mix(row(0, 1), row(1, 1), t.y), t.z);
    }
};

/// Calls `visit` with points that cover the shape, at most `spacing` apart.
void cover(const Shape& shape, float spacing, const auto& visit) {
    for (std::size_t i = 0; i < shape.indices.size(); i += 3) {
        const vec3 a = shape.positions[shape.indices[i]];
        const vec3 u = shape.positions[shape.indices[i + 1]] - a, v = shape.positions[shape.indices[i + 2]] - a;
        const int steps = 1 + static_cast<int>(std::max(glm::length(u), glm::length(v)) / spacing);
        const auto at = [&](int s, int t) {
            return a + (u * static_cast<float>(s) + v * static_cast<float>(t)) / static_cast<float>(steps);
        };
        for (int s = 0; s <= steps; ++s) {
            for (int t = 0; s + t <= steps; ++t) visit(at(s, t));
        }
    }
}

/// Zero where a ball of radius `span` can get to from outside, and kFar elsewhere.
Grid reachable(const Grid& clearance, float span) {
    Grid reached{clearance.size, std::vector<float>(clearance.values.size(), kFar)};
    std::vector<int> open{0};
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        for (int axis = 0; axis < 3; ++axis) {
            for (int next : {cell - clearance.stride(axis), cell + clearance.stride(axis)}) {
                if (next < 0 || next >= reached.count() || reached.values[next] == 0) continue;
                if (clearance.values[next] < span) continue;
                reached.values[next] = 0;
                open.push_back(next);
            }
        }
    }
    return reached;
}

}  // namespace

Field envelope(const std::vector<const Shape*>& shapes, Bounds region, float cell, float span) {
    constexpr int kBlurs = 5;
    constexpr int kDepth = 6;  // cells under the surface within which the distance is right
    const int reach = static_cast<int>(std::ceil(span / cell));
    const float margin = (reach + 2) * cell;
    const Bounds box{region.low - margin, region.high + margin};

    const ivec3 size{box.size() / cell + 2.f};
    Grid clearance{size, std::vector<float>(static_cast<std::size_t>(size.x) * size.y * size.z, kFar)};
    for (const Shape* shape : shapes) {
        cover(*shape, cell, [&](vec3 point) {
            if (region.distance(point) == 0)
                clearance.values[clearance.index(ivec3{(point - box.low) / cell + 0.5f})] = 0;
        });
    }
    clearance.measure_distances(reach);

    const auto depth = std::make_shared<Grid>(reachable(clearance, reach));
    depth->measure_distances(reach + kDepth);
    for (int pass = 0; pass < kBlurs; ++pass) depth->blur();
    return {box, [=](vec3 p) {
                const vec3 inside = glm::clamp(p, box.low, box.high);
                return (reach - depth->sample((inside - box.low) / cell)) * cell + glm::distance(p, inside);
            }};
}

}  // namespace tamri::figure
