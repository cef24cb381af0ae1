/*
 * Enabled mesh renderers sit in one list shared by the whole program, and each remembers its index
 * there so that it can leave without a search. Every new mesh, material or place is reported
 * through note_new_mesh or note_change.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/render/changes.hpp"

namespace tamri {
namespace {

std::vector<MeshRenderer*> running_renderers;

}  // namespace

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material)
    : mesh_(std::move(mesh)), material_(std::move(material)), mesh_revision_(note_new_mesh(false)) {}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return running_renderers;
}

void MeshRenderer::set_mesh(MeshPtr mesh) {
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    mesh_revision_ = note_new_mesh(true);
}

void MeshRenderer::set_material(MaterialPtr material) {
    material_ = std::move(material);
    owns_material_ = false;
    note_change();
}

Material& MeshRenderer::own_material() {
    if (!owns_material_) {
        set_material(material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>());
        // Set only after set_material, which clears it. Without a material the renderer gets a
        // default one to own.
        owns_material_ = true;
    }
    return *material_;
}

void MeshRenderer::on_enable() {
    place_ = running_renderers.size();
    running_renderers.push_back(this);
    note_change();
}

void MeshRenderer::on_disable() {
    // False for a renderer that is in the list, so disabling twice does no harm.
    if (place_ >= running_renderers.size() || running_renderers[place_] != this) return;
    // The last renderer fills the gap: disabling a in [a, b, c] leaves [c, b], with c's place now
    // 0.
    running_renderers[place_] = running_renderers.back();
    running_renderers[place_]->place_ = place_;
    running_renderers.pop_back();
    note_change();
}

void MeshRenderer::on_destroy() {
    note_new_mesh(true);  // the node's shape is gone, whatever comes in its place
}

void MeshRenderer::on_transform_changed() {
    ++moves_;
    if (running()) note_change();
}

Bounds bounds_of_tree(Node& root) {
    Bounds bounds;
    for (const MeshRenderer* renderer : root.all_in_tree<MeshRenderer>()) {
        if (renderer->running()) bounds.add(renderer->world_bounds());
    }
    return bounds;
}

}  // namespace tamri
