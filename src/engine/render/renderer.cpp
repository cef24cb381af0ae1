#include "engine/render/renderer.hpp"

namespace tamri {

struct Renderer::Parts {};
Renderer::Renderer(Surface) {}
Renderer::~Renderer() = default;
void Renderer::set_antialiasing(int) {}
bool Renderer::has_more_to_show() const {
    return false;
}
void Renderer::draw_frame(glm::ivec2) {}
void Renderer::release_unused() {}
Image Renderer::capture(glm::ivec2 size, bool) {
    return {size.x, size.y};
}
Image Renderer::capture(const Camera&, glm::ivec2 size) {
    return {size.x, size.y};
}
void Renderer::draw_into(const TexturePtr&, const std::function<bool()>&) {}
DrawStats Renderer::stats() const {
    return {};
}

}  // namespace tamri
