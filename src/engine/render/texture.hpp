#pragma once

#include <memory>

#include "engine/render/image.hpp"

namespace tamri {

/// A picture to draw with; (0, 0) is its bottom left. It may be made on any thread, and reaches the GPU when first
/// drawn.
class Texture {
public:
    enum class Filter { Nearest, Linear, Mipmapped };

    explicit Texture(Image image, Filter filter = Filter::Mipmapped);
    /// One for a camera to draw into (Camera::target). It has no image in memory.
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const Image& image() const { return image_; }
    Filter filter() const { return filter_; }

    /// Shows other pixels, such as a video's next frame. Main thread only.
    void set_image(Image image);
    /// Of a camera's target. Main thread only.
    void resize(int width, int height);

    /// Grows whenever it shows other pixels.
    std::uint32_t revision() const { return revision_; }

private:
    friend class Renderer;
    void changed();

    Image image_;
    int width_;
    int height_;
    Filter filter_ = Filter::Linear;
    std::uint32_t revision_;
};

using TexturePtr = std::shared_ptr<Texture>;

/// From the bytes of a PNG or JPEG file. Throws Error.
TexturePtr load_texture(ByteView file);

}  // namespace tamri
