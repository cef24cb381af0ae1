/*
 * Turns a NodeTemplate tree into live nodes. instantiate makes the root, build fills it and
 * recurses through the children, and a second pass adds the skins that build has only noted down.
 * Components come from a process-wide table of makers, so a kind must be defined before a template
 * that uses it is instantiated. build_triangle_trees can run on a template beforehand, so that its
 * mesh colliders are handed finished trees.
 */
#include "engine/assets/node_template.hpp"

#include <fmt/format.h>

#include "engine/animation/players.hpp"
#include "engine/animation/skinned_mesh.hpp"
#include "engine/base/log.hpp"
#include "engine/base/weak_table.hpp"
#include "engine/rays/collider.hpp"
#include "engine/rays/triangle_tree.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri {
namespace {

// Made on first call, so define_component also works from another file's static initialisers,
// whatever their order.
auto& component_makers() {
    static std::map<std::string, std::function<void(Node&, const ComponentTemplate&)>> makers;
    return makers;
}

// Needs source.mesh to be set, as the bounds are read before the switch, even for None.
void add_collider(Node& node, const NodeTemplate& source) {
    const Bounds& bounds = source.mesh->bounds;
    const Vec3 size = bounds.size();
    switch (source.collision) {
        case NodeTemplate::Collision::None:
            break;
        case NodeTemplate::Collision::Mesh:
            node.add<MeshCollider>(nullptr, source.triangles);
            break;
        case NodeTemplate::Collision::Box:
            node.add<BoxCollider>(size, bounds.centre());
            break;
        case NodeTemplate::Collision::Sphere:
            // The longest side sets the radius: a size of 2 by 6 by 4 gives 3. The sphere reaches
            // the box's two farthest faces, but not its corners.
            node.add<SphereCollider>(std::max({size.x, size.y, size.z}) / 2, bounds.centre());
            break;
    }
}

void add_component(Node& node, const ComponentTemplate& component) {
    const auto maker = component_makers().find(component.kind);
    if (maker == component_makers().end()) {
        console_warning(fmt::format("\"{}\" has a component of the unknown kind \"{}\"", node.name(), component.kind));
        return;
    }
    // A maker that throws costs the node this component only. What it had already added is not
    // taken back here.
    guarded(fmt::format("making the {} of \"{}\"", component.kind, node.name()),
            [&] { maker->second(node, component); });
}

/// Nodes whose skins must wait until their joints are there.
using Skinned = std::vector<std::pair<Node*, const NodeTemplate*>>;

// The pointers put into skinned lead into the caller's template, which must stay unchanged until
// instantiate has used them.
void build(Node& node, const NodeTemplate& source, Skinned& skinned) {
    node.set_tag(source.tag);
    node.set_layer(source.layer);
    node.set_local(source.transform);
    node.set_active(source.active);
    if (source.mesh) {
        node.add<MeshRenderer>(source.mesh, source.material ? source.material : make_material(colors::kWhite));
        add_collider(node, source);
        // Noted only beside a mesh; a skin without one is ignored.
        if (source.skin) skinned.emplace_back(&node, &source);
    }
    if (!source.clips.empty()) node.add<ClipPlayer>(source.clips);
    if (source.line) node.add<LineRenderer>(source.line->style, source.line->points);
    for (const NodeTemplate& child : source.children) build(node.add_child(child.name), child, skinned);
    // Last, so that a maker can look for nodes below its own.
    for (const ComponentTemplate& component : source.components) add_component(node, component);
}

/// The trees that are alive, by their mesh, so that a mesh that several models share has one. A tree holds its mesh,
/// so no other mesh can have the address of one that is listed while its tree lives.
class TreesOfMeshes {
public:
    std::shared_ptr<const TriangleTree> tree_of(const MeshPtr& mesh) {
        if (auto known = trees_.alive(mesh.get()); !known.empty()) return known.front();
        auto tree = std::make_shared<const TriangleTree>(mesh);
        trees_.add(mesh.get(), tree);
        return tree;
    }

private:
    WeakTable<const Mesh*, const TriangleTree> trees_;
};

}  // namespace

void build_triangle_trees(NodeTemplate& model) {
    static TreesOfMeshes trees;
    for (NodeTemplate& child : model.children) build_triangle_trees(child);
    // A tree that belongs to another mesh is replaced, as after model.mesh was swapped. One that
    // fits is kept, so a second run over the same template changes nothing.
    if (model.mesh && !model.skin && model.collision == NodeTemplate::Collision::Mesh &&
        (!model.triangles || model.triangles->mesh() != model.mesh)) {
        model.triangles = trees.tree_of(model.mesh);
    }
}

void define_component(std::string kind, std::function<void(Node&, const ComponentTemplate&)> make) {
    // A second definition of a kind replaces the first, for instances made from then on.
    component_makers().insert_or_assign(std::move(kind), std::move(make));
}

Node& instantiate(const NodeTemplate& source, Node* parent) {
    // Stands before the first node is made and lasts until the return, so it also spans the
    // skinning below.
    const WakeLater once_whole;
    Node& root = parent ? parent->add_child(source.name) : make_node(source.name);
    Skinned skinned;
    build(root, source, skinned);
    for (const auto& entry : skinned) {
        // Named copies, as the static analyser loses structured bindings that a lambda captures.
        Node* const node = entry.first;
        const NodeTemplate* const part = entry.second;
        // When a skin fails, the node keeps its other components and the remaining skins are still
        // tried.
        guarded(fmt::format("skinning \"{}\"", part->name),
                [&root, node, part] { node->add<SkinnedMesh>(part->mesh, part->skin, root); });
    }
    return root;
}

}  // namespace tamri
