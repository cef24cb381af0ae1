#include "engine/render/gl/texture_store.hpp"

#include <algorithm>

namespace tamri::gl {
namespace {

/// Whether each pixel is white, so that only its opacity tells it apart, as in a text of one colour. The GPU then keeps
/// that alone, in a quarter of the bytes, and reads it as white.
bool only_opacity(const Image& image) {
    const Bytes& pixels = image.pixels;
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        if ((pixels[at] & pixels[at + 1] & pixels[at + 2]) != 255) return false;
    }
    return true;
}

/// The rows as the GPU takes them, the bottom one first: all four channels, or only the opacity.
Bytes bottom_row_first(const Image& image, bool opacity) {
    const std::ptrdiff_t row = std::ptrdiff_t{image.width} * 4;
    Bytes pixels;
    pixels.reserve(opacity ? image.pixels.size() / 4 : image.pixels.size());
    for (auto end = image.pixels.end(); end != image.pixels.begin(); end -= row) {
        if (!opacity) {
            pixels.insert(pixels.end(), end - row, end);
            continue;
        }
        for (auto alpha = end - row + 3; alpha < end; alpha += 4) pixels.push_back(*alpha);
    }
    return pixels;
}

/// What the GPU is given in place of `image` if it cannot hold it as it is; nothing if it can.
std::optional<Image> stand_in_for(const Image& image) {
    if (image.empty()) return Image(1, 1);
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (image.width <= limit && image.height <= limit) return std::nullopt;
    return image.resized(std::min(image.width, limit), std::min(image.height, limit));
}

/// The next level of a mipmap: half as wide and as high, but at least one pixel, each pixel the mean of the two by two
/// that it covers. An odd row or column at the end is left out.
Image halved(const Image& image) {
    Image half(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
    const std::size_t row = std::size_t{4} * image.width;
    const std::size_t next_column = image.width > 1 ? 4 : 0;
    const std::size_t next_row = image.height > 1 ? row : 0;
    std::uint8_t* into = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* from = image.pixels.data() + 2 * row * y;
        for (int x = 0; x < half.width; ++x, from += 2 * next_column) {
            for (std::size_t part = 0; part < 4; ++part, ++into) {
                const int sum =
                    from[part] + from[part + next_column] + from[part + next_row] + from[part + next_row + next_column];
                *into = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

void put_level(int level, const Image& image, bool same_format, bool opacity) {
    const Bytes pixels = bottom_row_first(image, opacity);
    const GLenum format = opacity ? GL_RED : GL_RGBA;
    // Rows of one byte a pixel need not start on a word.
    if (opacity) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (same_format) {
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, image.width, image.height, format, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, level, opacity ? GL_R8 : GL_RGBA8, image.width, image.height, 0, format,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    if (opacity) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

/// Levels 1 and on, down to one pixel.
void put_smaller_levels(const Image& image, bool same_format, bool opacity) {
    if (image.width == 1 && image.height == 1) return;
    Image level = halved(image);
    for (int number = 1;; ++number) {
        put_level(number, level, same_format, opacity);
        if (level.width == 1 && level.height == 1) return;
        level = halved(level);
    }
}

/// A picture kept as its opacity alone is read as white.
void set_channels(bool opacity) {
    const GLint red = opacity ? GL_ONE : GL_RED, green = opacity ? GL_ONE : GL_GREEN, blue = opacity ? GL_ONE : GL_BLUE,
                alpha = opacity ? GL_RED : GL_ALPHA;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, red);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, green);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, blue);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha);
}

void set_filter(Texture::Filter filter) {
    const GLint enlarging = filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    const bool mipmapped = filter == Texture::Filter::Mipmapped;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarging);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : enlarging);
}

}  // namespace

void TextureStore::bind(const TexturePtr& texture, int unit, Wrap wrap) {
    const std::lock_guard lock(mutex_);
    glActiveTexture(GL_TEXTURE0 + unit);
    Copy& copy = copy_of(texture);
    if (copy.target && texture->drawn_into()) {
        glBindTexture(GL_TEXTURE_2D, copy.target->texture);
    } else {
        if (!copy.picture) copy.picture.emplace();
        glBindTexture(GL_TEXTURE_2D, *copy.picture);
        if (copy.revision != texture->revision()) {
            upload(*texture, copy);
            texture->uploaded();
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
}

Target& TextureStore::target(const TexturePtr& texture) {
    const std::lock_guard lock(mutex_);
    Copy& copy = copy_of(texture);
    const glm::ivec2 size = glm::max(glm::ivec2(texture->width(), texture->height()), 1);
    if (!copy.target || copy.target->size != size) copy.target.emplace(size);
    return *copy.target;
}

void TextureStore::release_unused() {
    const std::lock_guard lock(mutex_);
    std::erase_if(copies_, [](const auto& entry) { return entry.second.source.expired(); });
}

TextureStore::Copy& TextureStore::copy_of(const TexturePtr& texture) {
    Copy& copy = copies_[texture.get()];
    if (copy.source.expired()) copy = {.source = texture};  // new, perhaps at the address of one that is gone
    return copy;
}

void TextureStore::upload(const Texture& texture, Copy& copy) const {
    const std::optional<Image> stand_in = stand_in_for(texture.image());
    const Image& image = stand_in ? *stand_in : texture.image();
    const glm::ivec2 size(image.width, image.height);
    const bool opacity = only_opacity(image);
    const bool same_size = std::exchange(copy.size, size) == size;
    const bool same_format = std::exchange(copy.opacity, opacity) == opacity && same_size;
    put_level(0, image, same_format, opacity);
    if (texture.filter() == Texture::Filter::Mipmapped && own_mipmaps_) {
        put_smaller_levels(image, same_format, opacity);
    } else if (texture.filter() == Texture::Filter::Mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    set_filter(texture.filter());
    set_channels(opacity);
    copy.revision = texture.revision();
}

}  // namespace tamri::gl
