#pragma once

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

namespace gl {
class MeshStore;
}

/// Draws a mesh at its node. Hiding it, moving it or changing its material uploads no geometry and adds no draw call
/// (only another set of textures or options does).
class MeshRenderer : public Component {
public:
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    /// The running mesh renderers, in no particular order.
    static const std::vector<MeshRenderer*>& all();

    const MeshPtr& mesh() const { return mesh_; }
    /// Cheap enough for a few small meshes to be replaced in every frame.
    void set_mesh(MeshPtr mesh);
    /// Grows whenever it gets another mesh.
    std::uint32_t mesh_revision() const { return mesh_revision_; }
    /// Grows whenever its node's place, turn, size or layer may have changed, running or not.
    std::uint32_t moves() const { return moves_; }

    /// Perhaps shared with other renderers.
    const MaterialPtr& material() const { return material_; }
    void set_material(MaterialPtr material);
    /// A copy of the material that only this renderer uses, made on the first call after `set_material`.
    Material& own_material();

    Bounds world_bounds() const { return mesh_ ? mesh_->bounds.transformed(node().world_matrix()) : Bounds{}; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void on_transform_changed() override;

private:
    friend class gl::MeshStore;

    MeshPtr mesh_;
    MaterialPtr material_;
    bool owns_material_ = false;
    std::uint32_t mesh_revision_;
    std::uint32_t moves_ = 1;
    std::size_t place_ = 0;  ///< in all()
    int slot_ = -1;          ///< in the MeshStore
};

/// The box around the running mesh renderers of `root` and below.
Bounds bounds_of_tree(Node& root);

}  // namespace tamri
