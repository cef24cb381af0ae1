#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/clip.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

class TriangleTree;

/// A component as an archive stores it: the name of its kind, and named values for that kind's maker to read.
struct ComponentTemplate {
    std::string kind;
    std::map<std::string, std::string> texts;
    std::map<std::string, float> numbers;
    std::map<std::string, MaterialPtr> materials;
    std::map<std::string, std::vector<TexturePtr>> textures;
};

/// A tree of nodes as plain data, which any thread may make or read. Its instances share its meshes and materials.
struct NodeTemplate {
    enum class Collision { None, Mesh, Box, Sphere };  ///< a box or sphere is fitted to the mesh
    struct Line {
        LineRenderer::Style style;
        std::vector<Vec3> points;
    };

    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    Transform transform;
    MeshPtr mesh;
    MaterialPtr material;
    Collision collision = Collision::None;
    /// The mesh collider's boxes, when they were built ahead (`build_triangle_trees`); else the first ray builds them.
    std::shared_ptr<const TriangleTree> triangles;
    std::optional<Line> line;
    std::vector<ComponentTemplate> components;
    std::vector<NodeTemplate> children;
    std::shared_ptr<const Skin> skin;  ///< gives the node a SkinnedMesh
    std::vector<ClipPtr> clips;        ///< of a model's root only, which gets a ClipPlayer
};

/// Builds the boxes of every mesh collider of the tree whose mesh has none yet, so that on a loading thread, and not
/// in the first ray that comes near. Models that share a mesh share its boxes. A skinned mesh's boxes follow its pose,
/// and are left to the rays.
void build_triangle_trees(NodeTemplate& model);

/// Says how templates get components of a kind that the engine does not know. It holds for the whole process.
void define_component(std::string kind, std::function<void(Node&, const ComponentTemplate&)> make);

/// Builds a copy, named like the template, under `parent` or at the top of the scene. Its components wake once it is
/// whole. A component of an unknown kind is logged and left out.
Node& instantiate(const NodeTemplate& source, Node* parent = nullptr);

}  // namespace tamri
