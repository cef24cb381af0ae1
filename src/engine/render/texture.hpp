#pragma once

#include <memory>

#include "engine/render/image.hpp"

namespace tamri {
namespace gl {
class TextureStore;
}

/// A picture to draw with; (0, 0) is its bottom left. It may be made on any thread, and reaches the GPU when first
/// drawn.
class Texture {
public:
    enum class Filter { Nearest, Linear, Mipmapped };
    /// Whether its image stays in memory once the GPU has a copy. One kept only there can be neither read back nor
    /// drawn by another renderer, and suits a picture that is made again when wanted, such as a text's.
    enum class Keep { InMemory, OnGpu };

    explicit Texture(Image image, Filter filter = Filter::Mipmapped, Keep keep = Keep::InMemory);
    /// One for a camera to draw into (Camera::target). It has no image in memory.
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Empty for a camera's target, and for one kept on the GPU once it is there.
    const Image& image() const { return image_; }
    Filter filter() const { return filter_; }
    /// Whether it holds what a camera drew, whose colours are multiplied by their opacity.
    bool drawn_into() const { return image_.empty() && !on_gpu_; }

    /// Shows other pixels, such as a video's next frame. Main thread only.
    void set_image(Image image);
    /// Of a camera's target. Main thread only.
    void resize(int width, int height);

    /// Grows whenever it shows other pixels.
    std::uint32_t revision() const { return revision_; }

private:
    friend class Renderer;
    friend class gl::TextureStore;
    void changed();
    /// Called once its pixels are on the GPU. Main thread only.
    void uploaded();

    Image image_;
    int width_;
    int height_;
    Filter filter_ = Filter::Linear;
    Keep keep_ = Keep::InMemory;
    bool on_gpu_ = false;  ///< its image is there and nowhere else
    std::uint32_t revision_;
};

using TexturePtr = std::shared_ptr<Texture>;

/// From the bytes of a PNG or JPEG file. Throws Error.
TexturePtr load_texture(ByteView file);

}  // namespace tamri
