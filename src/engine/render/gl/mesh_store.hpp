#pragma once

#include <array>

#include "engine/render/gl/mesh_shader.hpp"
#include "engine/render/gl/vertex_pool.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace tamri::gl {

/// What the GPU holds for mesh renderers: their vertices, uploaded once, and a slot each in the state texture, which
/// says where a mesh is and how it looks.
class MeshStore {
public:
    struct Slot {
        Handle<MeshRenderer> owner;
        bool taken = false;
        std::uint32_t mesh_revision = 0;
        std::uint32_t material_revision = 0;
        std::uint32_t moves = 0;  ///< of the renderer, when `to_world` was taken; 0 until then
        unsigned mesh_features = 0;
        std::optional<Ball> ball;  ///< that the mesh stands for, if it is round and has no colours of its own
        VertexPool::Range vertices;
        Finish finish;
        float opacity = 1;
        Mat4 to_world{1};  ///< of the renderer's node, as of the last update
    };

    /// Brings the GPU up to date with these renderers, each of which has triangles and a material.
    void update(const std::vector<MeshRenderer*>& renderers);
    const Slot& slot_of(const MeshRenderer& renderer) const { return slots_[renderer.slot_]; }
    const DisplayState& state_of(const MeshRenderer& renderer) const { return states_[renderer.slot_]; }
    /// A vertex array of one context's own for each pool.
    using Layouts = std::array<VertexArray, 2>;

    /// Binds the state texture, and the vertices of the meshes that have `finish` through the current context's
    /// `layouts`.
    void bind(const Finish& finish, const Layouts& layouts);
    void release_unused();

private:
    static std::size_t pool_index(unsigned features) { return (features & Finish::kPaintable) != 0; }
    VertexPool& pool_for(unsigned features) { return pools_[pool_index(features)]; }
    Slot& claim_slot(MeshRenderer& renderer);
    void drop_vertices(Slot& slot);
    void update_vertices(const std::vector<MeshRenderer*>& renderers);
    /// The vertices of the running renderers that `pool` would hold but does not yet.
    std::size_t coming_to(const VertexPool& pool) const;
    /// Returns whether the state changed.
    bool update_state(const MeshRenderer& renderer);
    void upload_states();

    std::array<VertexPool, 2> pools_{VertexPool(false), VertexPool(true)};
    std::vector<Slot> slots_;
    std::vector<int> free_slots_;
    std::vector<DisplayState> states_;  ///< by slot, in whole rows of the texture
    std::optional<TextureName> state_texture_;
};

}  // namespace tamri::gl
