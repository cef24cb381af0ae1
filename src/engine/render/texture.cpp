/*
 * Gives a texture a fresh revision from note_change() whenever its pixels or size are replaced,
 * but not when uploaded() drops the copy in memory, as the picture stays the same.
 */
#include "engine/render/texture.hpp"

#include "engine/render/changes.hpp"

namespace tamri {

// The size is read from image_, which is declared first and so already holds the moved picture.
Texture::Texture(Image image, Filter filter, Keep keep)
    : image_(std::move(image)),
      width_(image_.width),
      height_(image_.height),
      filter_(filter),
      keep_(keep),
      revision_(note_change()) {}

Texture::Texture(int width, int height) : width_(width), height_(height), revision_(note_change()) {}

void Texture::set_image(Image image) {
    image_ = std::move(image);
    on_gpu_ = false;
    width_ = image_.width;
    height_ = image_.height;
    changed();
}

void Texture::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    image_ = {};
    on_gpu_ = false;
    width_ = width;
    height_ = height;
    changed();
}

void Texture::uploaded() {
    // A camera's target stops here, so drawn_into() stays true.
    if (keep_ != Keep::OnGpu || image_.empty()) return;
    image_ = {};
    on_gpu_ = true;
}

void Texture::changed() {
    revision_ = note_change();
}

TexturePtr load_texture(ByteView file) {
    return std::make_shared<Texture>(decode_image(file));
}

}  // namespace tamri
