/*
 * Checks meshes, completes them and hands them out as shared constants, and also builds coarser
 * levels and simple shapes. Whatever is shared passes through complete, which validates before
 * anything follows an index, then fills in missing normals, packs the positions and sets the
 * bounds. Loaded meshes are also looked up by a hash of their contents, so equal ones share
 * memory. Detail levels index the same vertices as the full mesh, so add_detail_levels has to
 * renumber all of them together, before the mesh is shared.
 */
#include "engine/render/mesh.hpp"

#include <meshoptimizer.h>
#include <algorithm>
#include <numbers>
#include <span>
#include <string_view>

#include "engine/base/error.hpp"
#include "engine/base/weak_table.hpp"

namespace tamri {
namespace {

using Indices = std::vector<std::uint32_t>;

constexpr std::size_t kFewestTrianglesToSimplify = 16;
/// A level aims at half the triangles of the one before, and is not worth its memory above this share of them.
constexpr float kLargestUsefulShare = 0.8f;
/// As a fraction of the mesh's extent.
constexpr float kLargestError = 0.1f;

/// Each attribute but the positions.
template <class AnyMesh, class Visit>
void for_each_attribute(AnyMesh& mesh, Visit visit) {
    // The tuple holds references, so a visitor can change the attributes in place. An attribute
    // missing from this list would escape the size check, the reordering and the hash.
    std::apply([&](auto&... attributes) { (visit(attributes), ...); },
               std::tie(mesh.normals, mesh.uv, mesh.uv2, mesh.colors, mesh.joints, mesh.weights));
}

/// A level while it is made.
struct Coarser {
    // In the mesh's own units, added up over the levels before it.
    float error;
    Indices indices;
};

/// One more than the highest index. Throws Error unless the indices make triangles of the mesh's vertices.
std::uint32_t vertices_used(const Mesh& mesh, IndexView indices) {
    if (indices.size() % 3 != 0) throw Error("A mesh has {} indices, which make no whole triangles", indices.size());
    if (indices.empty()) return 0;
    const std::uint32_t highest = indices.visit([](auto all) -> std::uint32_t { return std::ranges::max(all); });
    if (highest >= mesh.positions.size()) {
        throw Error("A mesh of {} vertices has the index {}", mesh.positions.size(), highest);
    }
    return highest + 1;
}

void check(const Mesh& mesh) {
    for_each_attribute(mesh, [&](const auto& attribute) {
        // An attribute is either absent or has one entry for each vertex.
        if (attribute.empty() || attribute.size() == mesh.positions.size()) return;
        throw Error("A mesh of {} vertices has an attribute of {} entries", mesh.positions.size(), attribute.size());
    });
    Bounds reach;
    for (std::size_t index = 0; index < mesh.positions.size(); ++index) {
        const Vec3 position = mesh.positions[index];
        // One sum tests three coordinates, as a NaN or an infinity in one of them carries through.
        // Finite coordinates whose sum overflows are refused as well.
        if (!std::isfinite(position.x + position.y + position.z)) throw Error("A mesh has a vertex that is nowhere");
        reach.add(position);
    }
    // Its positions are kept in steps of its widest side, which must itself be a number.
    if (!mesh.positions.empty() && !std::isfinite(std::max({reach.size().x, reach.size().y, reach.size().z}))) {
        throw Error("A mesh is wider than can be measured");
    }
    vertices_used(mesh, mesh.indices);
}

// Needs indices that check has passed, for it reads three at a time and follows them unchecked.
std::vector<PackedNormal> smooth_normals(const Mesh& mesh) {
    std::vector<Vec3> normals(mesh.positions.size(), Vec3(0));
    mesh.indices.visit([&](auto indices) {
        for (std::size_t first = 0; first < indices.size(); first += 3) {
            const auto* corners = &indices[first];
            const Vec3 a = mesh.positions[corners[0]];
            // The cross product is twice as long as the triangle's area, so large triangles count
            // for more in the sum at a shared vertex.
            const Vec3 by_area = glm::cross(mesh.positions[corners[1]] - a, mesh.positions[corners[2]] - a);
            for (int corner = 0; corner < 3; ++corner) normals[corners[corner]] += by_area;
        }
    });
    for (Vec3& normal : normals) {
        // Vertices that no triangle uses, or whose triangles cancel out, have no direction and
        // point up. Written this way round, the test catches a NaN too.
        if (!(glm::length(normal) > 0)) normal = Vec3(0, 1, 0);
    }
    return packed_normals(normals);
}

// Makes one level from the next finer one. `floats` must not be empty; the caller's least number
// of triangles sees to that.
Coarser halved(const std::vector<Vec3>& floats, const Indices& finer, float finer_error) {
    const float* positions = &floats[0].x;
    const std::size_t count = floats.size();
    // The simplifier may write as many indices as it reads, so the buffer starts at full size and
    // is cut to what was written.
    Coarser level{.indices = Indices(finer.size())};
    float error = 0;
    // Dividing by 6 first keeps the target a multiple of 3: 51 indices, or 17 triangles, aim at 51
    // / 6 * 3 = 24, or 8 triangles. The result stays larger if the error limit is reached first.
    level.indices.resize(meshopt_simplify(level.indices.data(), finer.data(), finer.size(), positions, count,
                                          sizeof(Vec3), finer.size() / 6 * 3, kLargestError, 0, &error));
    level.indices.shrink_to_fit();
    // The simplifier's error is a share of the mesh's extent, and the scale turns it into mesh
    // units. It joins the earlier error as the sides of a right triangle do: 0.03 and 0.04 make
    // 0.05.
    level.error = std::hypot(finer_error, error * meshopt_simplifyScale(positions, count, sizeof(Vec3)));
    return level;
}

/// Numbers the vertices so that each level uses only the first few, and neighbouring triangles use neighbouring ones.
void order_for_drawing(Mesh& mesh, std::vector<Coarser>& levels) {
    constexpr std::uint32_t kUnplaced = ~0u;
    Indices places(mesh.positions.size(), kUnplaced);
    std::uint32_t placed = 0;
    const auto place = [&](Indices& indices) {
        // Triangles are sorted before the vertices are numbered, since the numbers follow the
        // order of first use.
        meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), places.size());
        for (std::uint32_t& index : indices) {
            if (places[index] == kUnplaced) places[index] = placed++;
            index = places[index];
        }
    };
    // From the coarsest level to the finest: if the coarsest uses vertices 7, 2 and 9 in this
    // order, they become 0, 1 and 2, and the next level numbers its additional ones from 3. The
    // full mesh comes last.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) place(level->indices);
    Indices corners = mesh.indices.wide();
    place(corners);
    mesh.indices = corners;
    // Vertices without a triangle go to the end, so that `places` gives each vertex a slot of its
    // own and reorder loses none.
    for (std::uint32_t& unused : places) {
        if (unused == kUnplaced) unused = placed++;
    }
    const auto reorder = [&](auto& attribute) {
        // Reads from a copy, as writing in place would overwrite entries that have yet to move.
        const auto before = attribute;
        for (std::size_t vertex = 0; vertex < before.size(); ++vertex) attribute[places[vertex]] = before[vertex];
    };
    reorder(mesh.positions.edit());
    for_each_attribute(mesh, reorder);
}

/// Adds a rectangle that reads upright from outside when `right` and `up` are half its sides.
void add_face(Mesh& mesh, Vec3 centre, Vec3 right, Vec3 up) {
    // Taken before the corners are added, so that the indices below start at this face's own
    // vertices.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        mesh.positions.edit().push_back(centre + right * (2 * corner.x - 1) + up * (2 * corner.y - 1));
        mesh.uv.push_back(corner);
    }
    // The corners run clockwise as seen from outside, so the cross product in smooth_normals
    // points outwards.
    for (const std::uint32_t corner : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(first + corner);
}

/// What share_mesh does before it shares.
void complete(Mesh& mesh) {
    check(mesh);
    // With levels from add_detail_levels, the first vertex_count vertices are just those that the
    // level and the coarser ones use.
    for (DetailLevel& level : mesh.levels) level.vertex_count = vertices_used(mesh, level.indices);
    if (mesh.normals.empty()) mesh.normals = smooth_normals(mesh);
    mesh.positions.pack();
    mesh.bounds = mesh.positions.bounds();
}

template <class T>
std::string_view bytes_of(std::span<const T> values) {
    return {reinterpret_cast<const char*>(values.data()), values.size_bytes()};
}

template <class T>
std::string_view bytes_of(const std::vector<T>& values) {
    return bytes_of(std::span<const T>(values));
}

std::string_view bytes_of(const IndexList& indices) {
    return indices.visit([](auto stored) { return bytes_of(stored); });
}

// The mesh must be complete, as the packed steps of the positions are hashed. The levels' errors
// are left out, so meshes that differ only there share a hash and are told apart by same.
std::size_t hash_of(const Mesh& mesh) {
    std::size_t hash = std::hash<std::string_view>()(bytes_of(mesh.indices));
    const auto add = [&](std::string_view bytes) { hash = hash * 31 + std::hash<std::string_view>()(bytes); };
    add(bytes_of(mesh.positions.steps()));
    for_each_attribute(mesh, [&](const auto& attribute) { add(bytes_of(attribute)); });
    for (const DetailLevel& level : mesh.levels) add(bytes_of(level.indices));
    return hash;
}

// vertex_count is not compared, because it follows from the indices.
bool same_levels(const std::vector<DetailLevel>& some, const std::vector<DetailLevel>& others) {
    return std::ranges::equal(some, others, [](const DetailLevel& one, const DetailLevel& other) {
        return one.error == other.error && one.indices == other.indices;
    });
}

// The bounds are left out, since complete derives them from the positions.
bool same(const Mesh& one, const Mesh& other) {
    return one.positions == other.positions && one.normals == other.normals && one.uv == other.uv &&
           one.uv2 == other.uv2 && one.colors == other.colors && one.joints == other.joints &&
           one.weights == other.weights && one.indices == other.indices && same_levels(one.levels, other.levels);
}

/// The meshes that share_loaded_mesh gave and that are still alive, by the hash of what they hold.
class LoadedMeshes {
public:
    MeshPtr share(Mesh mesh) {
        // Comes before hashing, so that a mesh without normals matches an earlier one that had
        // them computed.
        complete(mesh);
        const std::size_t hash = hash_of(mesh);
        // Compared outside the table's lock, for several threads may be reading large meshes.
        for (const MeshPtr& known : meshes_.alive(hash)) {
            // A hash can collide, so only a full comparison decides. On a match the given mesh is
            // dropped.
            if (same(*known, mesh)) return known;
        }
        MeshPtr shared = std::make_shared<const Mesh>(std::move(mesh));
        meshes_.add(hash, shared);
        return shared;
    }

private:
    WeakTable<std::size_t, const Mesh> meshes_;
};

}  // namespace

MeshPtr share_mesh(Mesh mesh) {
    complete(mesh);
    return std::make_shared<const Mesh>(std::move(mesh));
}

MeshPtr share_loaded_mesh(Mesh mesh) {
    // Made at the first call, which the language guards against several threads, and shared by all
    // later ones.
    static LoadedMeshes loaded;
    return loaded.share(std::move(mesh));
}

// Replaces any levels the mesh had. If every step reaches its target, 1000 triangles give levels
// of 500, 250, 125, 62, 31 and 15, and the loop ends there because 15 is below the least number to
// simplify.
void add_detail_levels(Mesh& mesh) {
    check(mesh);
    const Indices corners = mesh.indices.wide();
    std::vector<Coarser> levels;
    for (;;) {
        // This may refer into `levels`, so it must not be used after the push_back below, which
        // can move the entries.
        const Indices& finer = levels.empty() ? corners : levels.back().indices;
        if (finer.size() / 3 < kFewestTrianglesToSimplify) break;
        Coarser level = halved(mesh.positions.edit(), finer, levels.empty() ? 0 : levels.back().error);
        // From 300 indices, a level of 240 is kept and one of 243 ends the loop.
        if (level.indices.empty() || level.indices.size() > finer.size() * kLargestUsefulShare) break;
        levels.push_back(std::move(level));
    }
    // Must come before the levels are copied into the mesh, because it renumbers their indices
    // along with the vertices.
    if (!levels.empty()) order_for_drawing(mesh, levels);
    mesh.levels.clear();
    for (const Coarser& level : levels) mesh.levels.push_back({.error = level.error, .indices = level.indices});
}

// Gives the ball that can stand in for the mesh, or nothing if the mesh is not round enough. The
// centre comes from the bounds of the vertices in use, the radius from the farthest of them, and
// then each triangle is tested against both.
std::optional<Ball> round_shape(const Mesh& mesh) {
    // How far, as a share of the radius, the corners and the middles of the triangles may stray from the ball.
    constexpr float kCornersOff = 0.01f, kMiddlesOff = 0.1f;
    /// The triangles of a ball cover less than it, but not much less.
    constexpr float kLeastCovered = 0.85f;
    constexpr float kPi = std::numbers::pi_v<float>;
    if (mesh.indices.empty()) return std::nullopt;
    Bounds used;
    mesh.indices.visit([&](auto indices) {
        for (const std::uint32_t index : indices) used.add(mesh.positions[index]);
    });
    Ball ball{used.centre()};
    mesh.indices.visit([&](auto indices) {
        for (const std::uint32_t index : indices)
            ball.radius = std::max(ball.radius, glm::length(mesh.positions[index] - ball.centre));
    });
    float area = 0;
    const bool round = mesh.indices.visit([&](auto indices) {
        for (std::size_t first = 0; first < indices.size(); first += 3) {
            const Vec3 a = mesh.positions[indices[first]] - ball.centre,
                       b = mesh.positions[indices[first + 1]] - ball.centre,
                       c = mesh.positions[indices[first + 2]] - ball.centre;
            for (const Vec3 corner : {a, b, c}) {
                if (glm::length(corner) < ball.radius * (1 - kCornersOff)) return false;
            }
            const Vec3 middle = (a + b + c) / 3.f, outwards = glm::cross(b - a, c - a);
            // The middle test refuses coarse shapes: the faces of an icosahedron lie at about 0.79
            // of its radius. The other one refuses triangles that face inwards or have no area,
            // and so also a mesh shrunk to a point.
            if (glm::length(middle) < ball.radius * (1 - kMiddlesOff) || glm::dot(outwards, middle) <= 0) return false;
            area += glm::length(outwards) / 2;
        }
        return true;
    });
    // Catches balls with parts missing: at radius 1 the full surface is about 12.57, and the
    // triangles must add up to at least 10.68.
    if (!round || area < kLeastCovered * 4 * kPi * ball.radius * ball.radius) return std::nullopt;
    return ball;
}

MeshPtr sphere_mesh(float radius) {
    constexpr std::uint32_t kRings = 16, kSectors = 32;
    constexpr float kPi = std::numbers::pi_v<float>;
    Mesh mesh;
    for (std::uint32_t ring = 0; ring <= kRings; ++ring) {
        // The last sector repeats the first one's positions with u = 1 instead of 0, so that the
        // texture does not run backwards across the seam. This makes 17 * 33 = 561 vertices.
        for (std::uint32_t sector = 0; sector <= kSectors; ++sector) {
            const Vec2 uv = Vec2(sector, ring) / Vec2(kSectors, kRings);
            // The remainder gives both sides of the seam exactly equal positions, which the sine
            // of a rounded full turn would not.
            const float around = 2 * kPi * (sector % kSectors) / kSectors;
            // Set to zero at the poles, because the sine of a rounded pi is not quite zero.
            const float across = ring % kRings == 0 ? 0 : std::sin(kPi * uv.y);
            const Vec3 normal(-std::sin(around) * across, -std::cos(kPi * uv.y), std::cos(around) * across);
            mesh.positions.edit().push_back(normal * radius);
            mesh.normals.push_back(normal);
            mesh.uv.push_back(uv);
            if (ring == kRings || sector == kSectors) continue;
            const std::uint32_t here = ring * (kSectors + 1) + sector, above = here + kSectors + 1;
            // Each cell has two triangles, except at the poles, where one would have two corners
            // in the same point. That leaves 2 * 16 * 32 - 64 = 960.
            if (ring + 1 < kRings) mesh.indices.append({here, above, above + 1});
            if (ring > 0) mesh.indices.append({here, above + 1, here + 1});
        }
    }
    return share_mesh(std::move(mesh));
}

MeshPtr box_mesh(Vec3 size) {
    const Vec3 x(size.x / 2, 0, 0), y(0, size.y / 2, 0), z(0, 0, size.z / 2);
    Mesh mesh;
    // Opposite faces flip one side vector along with the centre, so both read upright from
    // outside. Faces share no vertices, so the normals computed in share_mesh stay flat.
    for (const float side : {1.f, -1.f}) {
        add_face(mesh, -z * side, x * side, y);
        add_face(mesh, x * side, z * side, y);
        add_face(mesh, y * side, x, z * side);
    }
    return share_mesh(std::move(mesh));
}

MeshPtr quad_mesh(Vec2 size) {
    Mesh mesh;
    // The quad is centred on the origin and faces along negative z, which is `up` crossed with
    // `right`.
    add_face(mesh, Vec3(0), {size.x / 2, 0, 0}, {0, size.y / 2, 0});
    return share_mesh(std::move(mesh));
}

}  // namespace tamri
