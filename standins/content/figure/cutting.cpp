/*
 * Cuts, subdivides, simplifies and tints triangle meshes, mostly steered by a function of
 * position. `clipped` builds a new shape while `refined` splits edges in its own copy, and both
 * get new vertices from `add_between` and remember them per edge, so that triangles on either side
 * share them. `coarsened` changes only the index list and `stain` only the colours. Indices are
 * read in threes, and the winding of each triangle survives cutting and splitting, which the cap
 * relies on for its facing.
 */
#include "content/figure/cutting.hpp"

#include <meshoptimizer.h>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace tamri::figure {
namespace {

using Index = std::uint32_t;
using Edge = std::pair<Index, Index>;
using Triangle = std::array<Index, 3>;

/// Adds to `to` the vertex that lies a `share` of the way along an edge of `from`, which may be the same shape.
Index add_between(Shape& to, const Shape& from, Edge edge, float share) {
    const auto between = [&](const auto& values) { return glm::mix(values[edge.first], values[edge.second], share); };
    // The mix is a finished temporary before the array grows, so reading from the shape that is
    // being extended works.
    to.positions.push_back(between(from.positions));
    to.normals.push_back(glm::normalize(between(from.normals)));
    if (!from.colours.empty()) to.colours.push_back(between(from.colours));
    return static_cast<Index>(to.positions.size() - 1);
}

void close_cut(Shape& shape, const std::vector<Edge>& rim, vec4 colour) {
    vec3 hub{0};
    for (const Edge& edge : rim) hub += shape.positions[edge.first] / static_cast<float>(rim.size());
    Shape cap{.positions = {hub}};
    // Each rim edge runs the way its kept triangle does, so the cap takes it backwards to match
    // the winding of the surface. The cap has its own copies of the rim vertices, as they need a
    // flat normal and another colour.
    for (const auto& [from, to] : rim) {
        const auto first = static_cast<Index>(cap.positions.size());
        cap.positions.insert(cap.positions.end(), {shape.positions[to], shape.positions[from]});
        cap.indices.insert(cap.indices.end(), {0, first, first + 1});
    }
    vec3 facing{0};
    for (std::size_t i = 1; i < cap.positions.size(); i += 2) {
        facing += glm::cross(cap.positions[i] - hub, cap.positions[i + 1] - hub);
    }
    cap.normals.assign(cap.positions.size(), glm::normalize(facing));
    cap.colours.assign(cap.positions.size(), colour);
    shape.colours.resize(shape.positions.size(), vec4{1});
    append(shape, cap);
}

}  // namespace

Shape clipped(const Shape& shape, const Measure& measure, std::optional<vec4> cap) {
    std::vector<float> values(shape.positions.size());
    std::ranges::transform(shape.positions, values.begin(), measure);

    Shape kept;
    std::map<Edge, Index> made;  // from a vertex that is kept, to itself or to one that is not
    // The kept end comes first in the key, so both neighbours of a crossed edge find the same
    // vertex whichever way they run along it. Values of -1 and 3 give a share of -1 / (-1 - 3) =
    // 0.25.
    const auto vertex = [&](Index in, Index out) {
        const auto [place, is_new] = made.try_emplace({in, out});
        const float share = in == out ? 0 : values[in] / (values[in] - values[out]);
        if (is_new) place->second = add_between(kept, shape, {in, out}, share);
        return place->second;
    };

    std::vector<Edge> rim;
    std::vector<Index> corners;
    for (std::size_t first = 0; first < shape.indices.size(); first += 3) {
        corners.clear();
        std::optional<Index> leaves, returns;
        for (std::size_t side = 0; side < 3; ++side) {
            const Index from = shape.indices[first + side], to = shape.indices[first + (side + 1) % 3];
            if (values[from] < 0) corners.push_back(vertex(from, from));
            if (values[from] < 0 && values[to] >= 0) leaves = corners.emplace_back(vertex(from, to));
            if (values[from] >= 0 && values[to] < 0) returns = corners.emplace_back(vertex(to, from));
        }
        // One kept corner yields three points and one triangle; two yield four points and two
        // triangles; none leaves the list empty.
        for (std::size_t i = 2; i < corners.size(); ++i) {
            kept.indices.insert(kept.indices.end(), {corners[0], corners[i - 1], corners[i]});
        }
        if (leaves && returns) rim.emplace_back(*leaves, *returns);
    }
    // With no rim there is no loop to average and no direction for the cap to face.
    if (cap && !rim.empty()) close_cut(kept, rim, *cap);
    return kept;
}

Shape refined(Shape shape, float edge, const Measure& distance) {
    // Whether an edge is halved depends on nothing but that edge, so neighbours agree and no cracks open.
    const auto excess = [&](Index a, Index b) {
        // A ball around the middle with half the length as radius holds the whole edge, so an edge
        // that merely reaches into the region counts too.
        const float length = glm::distance(shape.positions[a], shape.positions[b]);
        return length > edge && distance((shape.positions[a] + shape.positions[b]) / 2.f) < length / 2 ? length : 0;
    };
    std::vector<Index> waiting = std::exchange(shape.indices, {});
    std::map<Edge, Index> middles;
    while (!waiting.empty()) {
        Triangle corners;
        std::copy(waiting.end() - 3, waiting.end(), corners.begin());
        waiting.resize(waiting.size() - 3);

        const std::array lengths{excess(corners[0], corners[1]), excess(corners[1], corners[2]),
                                 excess(corners[2], corners[0])};
        const auto longest = std::ranges::max_element(lengths);
        if (*longest == 0) {
            shape.indices.insert(shape.indices.end(), corners.begin(), corners.end());
            continue;
        }
        // Turning the corners in a cycle puts the longest edge first without flipping the
        // triangle: if the third edge is longest, (a, b, c) becomes (c, a, b).
        std::ranges::rotate(corners, corners.begin() + (longest - lengths.begin()));
        const auto [a, b, c] = corners;
        const auto [middle, is_new] = middles.try_emplace(std::minmax(a, b));
        if (is_new) middle->second = add_between(shape, shape, {a, b}, 0.5f);
        // Both halves go back on the stack, since their other edges may still be too long.
        waiting.insert(waiting.end(), {a, middle->second, c, middle->second, b, c});
    }
    return shape;
}

Shape coarsened(Shape shape, float tolerance) {
    auto& [positions, normals, colours, indices] = shape;
    const float scale = meshopt_simplifyScale(&positions[0].x, positions.size(), sizeof(vec3));
    // The simplifier takes its error relative to the mesh's size, hence the division: a tolerance
    // of 0.01 at scale 2 becomes 0.005. The target count of 0 leaves the error as the limit.
    indices.resize(meshopt_simplify(indices.data(), indices.data(), indices.size(), &positions[0].x, positions.size(),
                                    sizeof(vec3), 0, tolerance / scale, 0, nullptr));
    return shape;
}

void stain(Shape& shape, vec4 colour, const Measure& weight) {
    // White is the neutral factor, so vertices without a colour start from it.
    shape.colours.resize(shape.positions.size(), vec4{1});
    for (std::size_t i = 0; i < shape.positions.size(); ++i) {
        shape.colours[i] *= glm::mix(vec4{1}, colour, std::clamp(weight(shape.positions[i]), 0.f, 1.f));
    }
}

}  // namespace tamri::figure
