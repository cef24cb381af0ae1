#pragma once

#include <map>

#include "engine/render/gl/damage.hpp"
#include "engine/render/gl/texture_store.hpp"
#include "engine/render/overlay.hpp"

namespace tamri::gl {

/// Draws the quads of the interface, in as few calls as their textures and overlaps allow.
class QuadPass {
public:
    explicit QuadPass(TextureStore& textures) : textures_(textures) {}

    /// Into the part `wanted` of the bound framebuffer, which is of `size`.
    void draw(const std::vector<Quad>& quads, glm::ivec2 size, const Region& wanted);
    static Patch patch_of(const Quad& quad, glm::ivec2 size);

private:
    const Program& program_for(const Quad& quad);

    TextureStore& textures_;
    TriangleStream stream_;
    std::map<std::string, Program> programs_;
};

}  // namespace tamri::gl
