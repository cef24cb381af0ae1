#pragma once

#include "engine/base/bytes.hpp"
#include "engine/base/math.hpp"

namespace tamri {

/// Pixels in memory: red, green, blue and straight alpha, a byte each, the top row first. Any thread may use one.
struct Image {
    int width = 0;
    int height = 0;
    Bytes pixels;

    Image() = default;
    Image(int width, int height, Color fill = colors::kClear);

    bool empty() const { return pixels.empty(); }
    /// Like screen points and texture coordinates, `x` and `y` count from the bottom left. They are clamped.
    Color at(int x, int y) const;
    void set(int x, int y, Color color);

    Image resized(int new_width, int new_height) const;
    /// The part inside `area`, in pixels from the bottom left.
    Image cropped(const Rect& area) const;
};

/// PNG or JPEG. Throws Error for anything else, or for a picture too large to be meant.
Image decode_image(ByteView file);
Bytes encode_png(const Image& image);
Bytes encode_jpeg(const Image& image, int quality = 85);

}  // namespace tamri
