// newSaveMark: the small picture of a bookmark.
#include <thread>

#include "engine/base/error.hpp"
#include "viewer/orbit_rig.hpp"
#include "views/bookmarks/bookmarks.hpp"

namespace tamri {
namespace {

// The view is captured at 360 by 480 and scaled down to 180 by 240, which smooths its edges.
constexpr int kOversampling = 2;

Color between_pixels(const Image& source, Vec2 point) {
    const glm::ivec2 corner(point);
    const Vec2 part = point - Vec2(corner);
    const auto along = [&](int y) { return glm::mix(source.at(corner.x, y), source.at(corner.x + 1, y), part.x); };
    return glm::mix(along(corner.y), along(corner.y + 1), part.y);
}

void scale_rows(const Image& source, Image& target, bool bilinear, int first_row, int end_row) {
    // Taking one off keeps the right and lower neighbours inside the source. From 360 to 180
    // columns the ratio is 359/180, so the last column samples at about 357.006 and mixes pixels
    // 357 and 358.
    const Vec2 ratio = (Vec2(source.width, source.height) - (bilinear ? 1.f : 0.f)) / Vec2(target.width, target.height);
    for (int y = first_row; y < end_row; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const Vec2 point = Vec2(x, y) * ratio;
            // Without bilinear the point is floored, both fractions are 0, and the mix yields one
            // pixel unchanged.
            target.set(x, y, between_pixels(source, bilinear ? point : glm::floor(point)));
        }
    }
}

}  // namespace

Image& newSaveMark::ThreadedScale(Image& tex, int newWidth, int newHeight, bool useBilinear) {
    Image scaled(newWidth, newHeight);
    // hardware_concurrency may return 0, hence the lower bound of 1. No more parts than rows are
    // made.
    const int parts = std::max(std::min(static_cast<int>(std::thread::hardware_concurrency()), newHeight), 1);
    const int slice = newHeight / parts;
    {
        // The threads join at the end of this block. They read tex and write scaled, so the move
        // below must wait for that.
        std::vector<std::jthread> threads;
        threads.reserve(parts - 1);
        for (int part = 0; part < parts - 1; ++part) {
            threads.emplace_back([&, part] { scale_rows(tex, scaled, useBilinear, slice * part, slice * (part + 1)); });
        }
        // The calling thread takes the last part with the remainder: 240 rows in 7 parts give six
        // slices of 34 and a last one of 36.
        scale_rows(tex, scaled, useBilinear, slice * (parts - 1), newHeight);
    }
    return tex = std::move(scaled);
}

std::string newSaveMark::textureToBase64String(const Image& texture) {
    return to_base64(encode_png(texture));
}

TexturePtr newSaveMark::Base64ToImg(std::string_view text) try {
    return load_texture(from_base64(text));
} catch (const Error&) {
    return nullptr;
}

/// Through the camera rather than from the screen: the picture has no interface in it, and keeps its proportions
/// however the screen is turned.
std::string newSaveMark::take_icon() {
    Image view = Interaction::instance->camera().capture(kIconWidth * kOversampling, kIconHeight * kOversampling);
    return textureToBase64String(ThreadedScale(view, kIconWidth, kIconHeight, true));
}

}  // namespace tamri
