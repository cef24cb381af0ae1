#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/indices.hpp"
#include "engine/render/normals.hpp"
#include "engine/render/positions.hpp"

namespace tamri {

/// A coarser set of triangles over the vertices of its mesh.
struct DetailLevel {
    float error = 0;  ///< how far it may lie from the full surface, in the mesh's units
    IndexList indices;
    std::uint32_t vertex_count = 0;  ///< it uses none beyond the first so many; share_mesh works it out
};

/// Triangles. Once shared as a MeshPtr a mesh never changes, so any thread may read it, and its positions are packed.
/// For the triangle (a, b, c), cross(b - a, c - a) points outwards.
struct Mesh {
    Positions positions;
    std::vector<PackedNormal> normals;  ///< outwards
    // Each of these is empty, or has one entry per position.
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<glm::u8vec4> colors;  ///< multiplies the material's colour
    std::vector<glm::u16vec4> joints;
    std::vector<Vec4> weights;

    IndexList indices;
    std::vector<DetailLevel> levels;  ///< ever coarser
    Bounds bounds;
};

using MeshPtr = std::shared_ptr<const Mesh>;

/// Works out smooth normals if there are none, packs the positions and works out their bounds. Throws Error if counts
/// or indices do not fit.
MeshPtr share_mesh(Mesh mesh);
/// The same, but if a mesh that is still alive holds exactly the same, gives that one: a shape that several files
/// hold is then kept once, and so are what is built from it, such as its boxes for rays. Worth its hashing for meshes
/// that are read, not for those made anew in every frame.
MeshPtr share_loaded_mesh(Mesh mesh);

/// Fills `levels`, and puts vertices and triangles into the order that draws fastest. It is slow, and meant for the
/// making of archives. Throws Error if counts or indices do not fit.
void add_detail_levels(Mesh& mesh);

struct Ball {
    Vec3 centre{0};
    float radius = 0;
};
/// The ball that the triangles of a mesh, at full detail, stand for: they face outwards and cover it closely. A
/// renderer may then draw the ball itself instead.
std::optional<Ball> round_shape(const Mesh& mesh);

// Simple shapes around the origin.
MeshPtr sphere_mesh(float radius);
MeshPtr box_mesh(Vec3 size);
/// In the xy plane, upright and readable for a camera that looks along +z.
MeshPtr quad_mesh(Vec2 size);

}  // namespace tamri
