#pragma once

#include <functional>
#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"

namespace tamri {

/// Puts the cameras' pictures and the overlays together with OpenGL ES 3, for the Screen. Main thread only.
///
/// It keeps each camera's picture until what that camera sees changes. A changing view is drawn as a quick draft, and
/// once more in full quality when it has come to rest.
class Renderer {
public:
    /// Throws Error if there is no GL to draw with.
    explicit Renderer(Surface surface);
    ~Renderer();

    void set_antialiasing(int samples);
    /// Whether a draft is due to be refined, or a texture on the screen has new pixels.
    bool has_more_to_show() const;
    void draw_frame(glm::ivec2 size);
    /// Frees what it holds for cameras, meshes and textures that are gone.
    void release_unused();

    Image capture(glm::ivec2 size, bool exact);
    Image capture(const Camera& camera, glm::ivec2 size);
    /// See Screen::draw_into.
    void draw_into(const TexturePtr& target, const std::function<bool()>& draw);
    DrawStats stats() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tamri
