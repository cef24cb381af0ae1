#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/render/gl/objects.hpp"
#include "engine/render/texture.hpp"

namespace tamri::gl {

/// The GPU's copies of textures. It watches the textures and they know nothing of it, so they may end on any thread.
/// Contexts that share objects may bind its textures at the same time.
class TextureStore {
public:
    enum class Wrap { Clamp = GL_CLAMP_TO_EDGE, Repeat = GL_REPEAT };

    /// With `own_mipmaps`, it makes them itself rather than asking the driver.
    explicit TextureStore(bool own_mipmaps) : own_mipmaps_(own_mipmaps) {}

    /// Binds `texture` to a texture unit, uploading its pixels if they are new.
    void bind(const TexturePtr& texture, int unit, Wrap wrap = Wrap::Clamp);
    /// Where to draw into `texture`. It may change the bound framebuffer.
    Target& target(const TexturePtr& texture);
    void release_unused();

private:
    struct Copy {
        std::weak_ptr<Texture> source;
        std::uint32_t revision = 0;
        glm::ivec2 size{0};
        bool opacity = false;  ///< it holds only the opacity of a white picture
        std::optional<TextureName> picture;
        std::optional<Target> target;
    };

    Copy& copy_of(const TexturePtr& texture);
    void upload(const Texture& texture, Copy& copy) const;

    bool own_mipmaps_;
    std::mutex mutex_;
    std::unordered_map<const Texture*, Copy> copies_;
};

}  // namespace tamri::gl
