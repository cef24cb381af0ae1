#include "engine/render/gl/mesh_store.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"

namespace tamri::gl {
namespace {

static_assert(sizeof(DisplayState) == DisplayState::kTexels * sizeof(Vec4));

unsigned features_of(const Mesh& mesh) {
    if (mesh.uv.empty() && mesh.uv2.empty() && mesh.colors.empty()) return 0;
    // Only textures that are meant to repeat do, or a picture's opposite edge would show along its border.
    constexpr float kReach = 0.501f;
    const bool tiled = std::ranges::any_of(
        mesh.uv, [](Vec2 uv) { return std::max(std::abs(uv.x - 0.5f), std::abs(uv.y - 0.5f)) > kReach; });
    return Finish::kPaintable | (tiled ? Finish::kTiled : 0u);
}

}  // namespace

void MeshStore::update(const std::vector<MeshRenderer*>& renderers) {
    update_vertices(renderers);
    bool changed = false;
    for (const MeshRenderer* renderer : renderers) changed |= update_state(*renderer);
    if (changed || (!state_texture_ && !states_.empty())) upload_states();
}

void MeshStore::bind(const Finish& finish, const Layouts& layouts) {
    glActiveTexture(GL_TEXTURE0 + MeshShader::kStateUnit);
    glBindTexture(GL_TEXTURE_2D, name_or_none(state_texture_));
    pool_for(finish.features).bind(layouts[pool_index(finish.features)]);
}

void MeshStore::release_unused() {
    for (int index = 0; index < std::ssize(slots_); ++index) {
        Slot& slot = slots_[index];
        if (!slot.taken || slot.owner) continue;
        drop_vertices(slot);
        slot = {};
        free_slots_.push_back(index);
    }
    // Between two 3D scenes the pools start afresh, or they would stay as large as the fullest scene made them.
    const bool between_scenes = Camera::all().empty();
    for (VertexPool& pool : pools_) {
        if (!pool.wasteful() && !(between_scenes && pool.holds_memory())) continue;
        // The meshes that are left come back when they are next drawn.
        for (Slot& slot : slots_) {
            if (&pool_for(slot.mesh_features) == &pool) drop_vertices(slot);
        }
        pool.clear();
    }
    if (free_slots_.size() == slots_.size()) state_texture_.reset();
}

MeshStore::Slot& MeshStore::claim_slot(MeshRenderer& renderer) {
    if (renderer.slot_ >= 0) return slots_[renderer.slot_];
    if (free_slots_.empty()) {
        free_slots_.push_back(static_cast<int>(slots_.size()));
        slots_.emplace_back();
    }
    if (slots_.size() > states_.size()) {
        states_.resize(states_.size() + DisplayState::kPerRow);
        state_texture_.reset();
    }
    renderer.slot_ = free_slots_.back();
    free_slots_.pop_back();
    return slots_[renderer.slot_] = {.owner = renderer, .taken = true};
}

void MeshStore::drop_vertices(Slot& slot) {
    if (slot.vertices.count > 0) pool_for(slot.mesh_features).remove(slot.vertices);
    slot.vertices = {};
    slot.mesh_revision = 0;
}

void MeshStore::update_vertices(const std::vector<MeshRenderer*>& renderers) {
    std::vector<const MeshRenderer*> stale;
    std::map<VertexPool*, std::size_t> needed;
    for (MeshRenderer* renderer : renderers) {
        Slot& slot = claim_slot(*renderer);
        if (slot.mesh_revision == renderer->mesh_revision()) continue;
        drop_vertices(slot);
        slot.mesh_features = features_of(*renderer->mesh());
        slot.ball = renderer->mesh()->colors.empty() ? round_shape(*renderer->mesh()) : std::nullopt;
        slot.material_revision = 0;  // the finish depends on the mesh too
        needed[&pool_for(slot.mesh_features)] += renderer->mesh()->positions.size();
        stale.push_back(renderer);
    }
    // A new buffer is filled from the old one, and both are held until then. So a pool that must grow makes room at
    // once for the renderers that other views draw, or that are drawn next, rather than growing again for them.
    for (const auto& [pool, count] : needed) {
        if (!pool->fits(count)) pool->reserve(count, coming_to(*pool));
    }
    for (const MeshRenderer* renderer : stale) {
        Slot& slot = slots_[renderer->slot_];
        slot.vertices = pool_for(slot.mesh_features).add(*renderer->mesh(), renderer->slot_);
        slot.mesh_revision = renderer->mesh_revision();
        slot.moves = 0;  // no renderer's count: the shader's matrix must unpack these vertices
    }
}

std::size_t MeshStore::coming_to(const VertexPool& pool) const {
    std::size_t count = 0;
    for (const MeshRenderer* renderer : MeshRenderer::all()) {
        const Mesh* mesh = renderer->mesh().get();
        if (!mesh || mesh->indices.empty() || !renderer->material()) continue;
        if (renderer->slot_ >= 0 && slots_[renderer->slot_].mesh_revision == renderer->mesh_revision()) continue;
        if (&pools_[(features_of(*mesh) & Finish::kPaintable) != 0] == &pool) count += mesh->positions.size();
    }
    return count;
}

bool MeshStore::update_state(const MeshRenderer& renderer) {
    Slot& slot = slots_[renderer.slot_];
    const Material& material = *renderer.material();
    const bool moved = std::exchange(slot.moves, renderer.moves()) != renderer.moves();
    const bool restyled = std::exchange(slot.material_revision, material.revision()) != material.revision();
    // Most renderers stand still, and their nodes are not looked at.
    if (!moved && !restyled) return false;
    DisplayState state = states_[renderer.slot_];
    if (moved) {
        slot.to_world = renderer.node().world_matrix();
        const Mat4 unpacked = slot.to_world * VertexPool::unpacking(renderer.mesh()->positions);
        state.to_world_rows = glm::mat3x4(glm::transpose(unpacked));
    }
    if (restyled) {
        state.read(material);
        slot.finish = Finish::of(material, slot.mesh_features);
        slot.opacity = state.opacity();
    }
    return std::exchange(states_[renderer.slot_], state) != state;
}

void MeshStore::upload_states() {
    const glm::ivec2 size(DisplayState::kPerRow * DisplayState::kTexels, states_.size() / DisplayState::kPerRow);
    if (!state_texture_) state_texture_ = make_texture(GL_RGBA32UI, size, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, *state_texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_RGBA_INTEGER, GL_UNSIGNED_INT, states_.data());
}

}  // namespace tamri::gl
