/*
 * Converts pictures between PNG or JPEG files, colours and an array of four bytes a pixel. The
 * codecs read and write the rows as they are stored, top first, while at, set and cropped count y
 * from the bottom and go through offset_of, which turns it over and clamps. Its callers rule out
 * an empty image first, since that has no pixel to clamp to.
 */
#include "engine/render/image.hpp"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/error.hpp"

namespace tamri {
namespace {

constexpr int kChannels = 4;
constexpr int kAlphaChannel = 3;
// At four bytes a pixel, this keeps a decoded picture within 268,435,456 bytes.
constexpr std::int64_t kMostPixels = std::int64_t{8192} * 8192;

glm::u8vec4 to_bytes(Color color) {
    return glm::round(glm::clamp(color, 0.f, 1.f) * 255.f);
}

std::size_t offset_of(const Image& image, int x, int y) {
    // In a picture 4 wide and 3 high, x = 1 and y = 0 give row 2 and the offset (2 * 4 + 1) * 4 =
    // 36.
    const std::size_t row = image.height - 1 - std::clamp(y, 0, image.height - 1);
    return (row * image.width + std::clamp(x, 0, image.width - 1)) * kChannels;
}

void append_to_bytes(void* bytes, void* data, int size) {
    auto& file = *static_cast<Bytes*>(bytes);
    const auto* first = static_cast<const std::uint8_t*>(data);
    file.insert(file.end(), first, first + size);
}

}  // namespace

Image::Image(int width, int height, Color fill) : width(std::max(width, 0)), height(std::max(height, 0)) {
    pixels.resize(static_cast<std::size_t>(this->width) * this->height * kChannels);
    // resize has already set the bytes to zero, so a clear fill needs no loop.
    if (fill == colors::kClear) return;
    const glm::u8vec4 bytes = to_bytes(fill);
    for (std::size_t at = 0; at < pixels.size(); at += kChannels) std::memcpy(&pixels[at], &bytes, kChannels);
}

Color Image::at(int x, int y) const {
    if (empty()) return colors::kClear;
    const std::uint8_t* pixel = &pixels[offset_of(*this, x, y)];
    return Color(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.f;
}

void Image::set(int x, int y, Color color) {
    if (empty()) return;
    const glm::u8vec4 bytes = to_bytes(color);
    std::memcpy(&pixels[offset_of(*this, x, y)], &bytes, kChannels);
}

Image Image::resized(int new_width, int new_height) const {
    if (new_width == width && new_height == height) return *this;
    Image result(new_width, new_height);
    if (empty() || result.empty()) return result;
    // Without a flag for premultiplied alpha, the library weighs colours by their alpha, so the
    // hidden colour of clear pixels does not bleed into the edges.
    stbir_resize_uint8_generic(pixels.data(), width, height, 0, result.pixels.data(), new_width, new_height, 0,
                               kChannels, kAlphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return result;
}

Image Image::cropped(const Rect& area) const {
    const Vec2 size(width, height);
    // Clamped before rounding, so both corners lie within the picture and an area outside it ends
    // up with no width or no height.
    const glm::ivec2 low = glm::round(glm::clamp(area.min(), Vec2(0), size));
    const glm::ivec2 high = glm::round(glm::clamp(area.max(), Vec2(0), size));
    Image result(high.x - low.x, high.y - low.y);
    if (result.empty()) return {};
    for (int y = 0; y < result.height; ++y) {
        std::copy_n(&pixels[offset_of(*this, low.x, low.y + y)], result.width * kChannels,
                    &result.pixels[offset_of(result, 0, y)]);
    }
    return result;
}

Image decode_image(ByteView file) {
    const std::string_view text = as_text(file);
    // The library reads other formats too, so the first bytes decide before it sees the file.
    if (!text.starts_with("\x89PNG") && !text.starts_with("\xFF\xD8")) throw Error("The picture is no PNG or JPEG");
    if (!std::in_range<int>(file.size())) throw Error("The picture's file is too large");

    const int size = static_cast<int>(file.size());
    Image image;
    if (!stbi_info_from_memory(file.data(), size, &image.width, &image.height, nullptr)) {
        throw Error("The picture is damaged");
    }
    // The header alone gives the size, so a small file that claims a huge picture is refused
    // before its pixels are allocated. The product is taken in 64 bits because it can overflow an
    // int.
    if (std::int64_t{image.width} * image.height > kMostPixels) {
        throw Error("The picture is too large: {} by {} pixels", image.width, image.height);
    }
    // Asking for four channels expands grey and fills in a missing alpha as opaque. The pointer
    // frees the library's buffer even if the copy below throws.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(file.data(), size, &image.width, &image.height, nullptr, kChannels), stbi_image_free);
    if (!decoded) throw Error("The picture is damaged");
    image.pixels.assign(decoded.get(), decoded.get() + std::ptrdiff_t{image.width} * image.height * kChannels);
    return image;
}

Bytes encode_png(const Image& image) {
    Bytes file;
    if (image.empty() ||
        !stbi_write_png_to_func(append_to_bytes, &file, image.width, image.height, kChannels, image.pixels.data(), 0)) {
        throw Error("Cannot make a PNG of {} by {} pixels", image.width, image.height);
    }
    return file;
}

Bytes encode_jpeg(const Image& image, int quality) {
    Bytes file;
    // JPEG has no alpha: the writer skips the fourth byte, and clear pixels show their stored
    // colour.
    if (image.empty() || !stbi_write_jpg_to_func(append_to_bytes, &file, image.width, image.height, kChannels,
                                                 image.pixels.data(), quality)) {
        throw Error("Cannot make a JPEG of {} by {} pixels", image.width, image.height);
    }
    return file;
}

}  // namespace tamri
