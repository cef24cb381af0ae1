/*
 * Gives a mesh a second set of texture coordinates in which its charts lie apart in one square
 * picture. Triangles are sorted by the axis direction they face, joined into charts where they
 * share vertices, and flattened along that axis. The charts are packed on shelves at the largest
 * tried scale that fits, and the mesh is rebuilt with vertices copied where charts meet.
 */
#include "content/unwrap.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

#include "engine/base/error.hpp"

namespace tamri::content {
namespace {

constexpr float kGutter = 6;  // pixels between charts
constexpr float kShrinkStep = 0.95f;
constexpr int kMostAttempts = 100;

/// Triangles that are seen flat along one axis.
struct Chart {
    int axis = 0;
    std::vector<std::size_t> triangles;
    Bounds extent;   ///< of its flattened points
    Vec2 corner{0};  ///< in the picture

    // Drops the chart's axis: 0 leaves (y, z), 1 leaves (z, x) and 2 leaves (x, y).
    Vec2 flat(Vec3 point) const { return {point[(axis + 1) % 3], point[(axis + 2) % 3]}; }
};

/// Twice the axis that the triangle faces most, and one more if it faces against it.
int side_of(const Mesh& mesh, std::size_t triangle) {
    Vec3 normal(0);
    for (std::size_t corner = 0; corner < 3; ++corner)
        normal += Vec3(mesh.normals[mesh.indices[3 * triangle + corner]]);
    const Vec3 size = glm::abs(normal);
    // On a tie the earlier axis wins. A summed normal of (0.2, -0.9, 0.1) gives axis 1 and, being
    // negative, side 3.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    return 2 * axis + (normal[axis] < 0);
}

std::vector<Chart> find_charts(const Mesh& mesh) {
    // Disjoint sets of (vertex, side): triangles of one side that share a vertex belong together.
    constexpr std::size_t kSides = 6;
    // Each vertex has six elements, one per side: vertex 10 on side 3 is element 63. Triangles of
    // different sides thus never join, even at a shared vertex.
    std::vector<std::size_t> leader(mesh.positions.size() * kSides);
    std::iota(leader.begin(), leader.end(), 0);
    // Finds the leader of a corner's set, and shortens the chain on the way so that later searches
    // are quick.
    const auto set_of = [&](std::size_t triangle, std::size_t corner) {
        std::size_t at = mesh.indices[3 * triangle + corner] * kSides + side_of(mesh, triangle);
        while (leader[at] != at) at = leader[at] = leader[leader[at]];
        return at;
    };
    const std::size_t count = mesh.indices.size() / 3;
    for (std::size_t triangle = 0; triangle < count; ++triangle) {
        const std::size_t first = set_of(triangle, 0);
        for (const std::size_t corner : {1, 2}) leader[set_of(triangle, corner)] = first;
    }

    std::map<std::size_t, Chart> by_set;
    // This needs a second pass, since a set's leader is final only after all triangles are joined.
    for (std::size_t triangle = 0; triangle < count; ++triangle) {
        Chart& chart = by_set[set_of(triangle, 0)];
        chart.axis = side_of(mesh, triangle) / 2;
        chart.triangles.push_back(triangle);
        for (std::size_t corner = 0; corner < 3; ++corner) {
            chart.extent.add(Vec3(chart.flat(mesh.positions[mesh.indices[3 * triangle + corner]]), 0));
        }
    }
    std::vector<Chart> charts;
    charts.reserve(by_set.size());
    for (auto& [set, chart] : by_set) charts.push_back(std::move(chart));
    // The shelves waste least height when neighbours are alike, and pack takes the first chart as
    // the tallest.
    std::ranges::sort(charts, std::greater(), [](const Chart& chart) { return chart.extent.size().y; });
    return charts;
}

/// Puts the charts, tallest first, on shelves. Returns whether they fit.
bool shelve(std::vector<Chart>& charts, float scale, float pixels) {
    Vec2 next(kGutter);
    float shelf_height = 0;
    for (Chart& chart : charts) {
        // The gutter counts as part of each chart's right and upper side. As the first place also
        // starts one gutter in, charts keep that distance from each other and from the borders.
        const Vec2 size = Vec2(chart.extent.size()) * scale + kGutter;
        if (next.x + size.x > pixels) next = {kGutter, next.y + std::exchange(shelf_height, 0)};
        // A chart that is too wide even for a fresh shelf fails here, as does one that no longer
        // fits in height.
        if (next.x + size.x > pixels || next.y + size.y > pixels) return false;
        chart.corner = next;
        next.x += size.x;
        shelf_height = std::max(shelf_height, size.y);
    }
    return true;
}

/// Returns the pixels per unit of length at which they fit.
float pack(std::vector<Chart>& charts, float pixels) {
    // There must be at least one chart. The first scale makes the tallest as high as the picture,
    // so with gutters it cannot fit yet. For 1024 pixels and a height of 2 it is 512, then 486.4;
    // the last attempt is at about 0.6 percent of the first.
    float scale = pixels / charts.front().extent.size().y;
    for (int attempt = 0; attempt < kMostAttempts; ++attempt, scale *= kShrinkStep) {
        if (shelve(charts, scale, pixels)) return scale;
    }
    throw Error("{} charts do not fit into {} pixels", charts.size(), pixels);
}

}  // namespace

Mesh unwrapped(const Mesh& mesh, int pixels) {
    std::vector<Chart> charts = find_charts(mesh);
    const float scale = pack(charts, static_cast<float>(pixels));
    Mesh result;
    for (const Chart& chart : charts) {
        // The map starts anew for each chart, so a vertex on a border gets one copy per chart,
        // each with its own place.
        std::map<std::uint32_t, std::uint32_t> copies;
        for (const std::size_t triangle : chart.triangles) {
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const std::uint32_t vertex = mesh.indices[3 * triangle + corner];
                // The size before the vertex is added is the index it will get.
                const auto [copy, is_new] = copies.try_emplace(vertex, result.positions.size());
                result.indices.push_back(copy->second);
                if (!is_new) continue;
                const Vec2 place = chart.corner + (chart.flat(mesh.positions[vertex]) - Vec2(chart.extent.min)) * scale;
                result.positions.edit().push_back(mesh.positions[vertex]);
                result.normals.push_back(mesh.normals[vertex]);
                // Dividing by the picture's size turns pixels into coordinates from 0 to 1, so the
                // gutter keeps its width only in a picture of that size.
                result.uv2.push_back(place / static_cast<float>(pixels));
                if (!mesh.colors.empty()) result.colors.push_back(mesh.colors[vertex]);
            }
        }
    }
    return result;
}

}  // namespace tamri::content
