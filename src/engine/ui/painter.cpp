/*
 * Turns shapes and text given in a box's units into quads in screen pixels, and appends them to
 * `quads_` in the order of the calls. `draw` and `write` convert through the current frame, and
 * both end in `add`, which applies the opacity and rotation and drops what lies outside the clip.
 * Text is rasterised at its final scale into tiles, which a cache keeps for later calls.
 */
#include "engine/ui/painter.hpp"

#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/ui/recent_cache.hpp"

namespace tamri::ui {
namespace {

/// A long text is cut into tiles of this many pixels, so that no texture is too large and unseen parts cost nothing.
constexpr Vec2 kTileSize{2048, 512};
// Equals four full tiles, at 2048 * 512 * 4 bytes = 4 MiB each.
constexpr std::size_t kTileBytes = 16 << 20;
/// Room for strokes that reach outside a line, as a fraction of the text's size.
constexpr float kOverhang = 0.15f;
constexpr float kSmallestScale = 0.02f;

// The cache key: it has to hold everything that affects the pixels, or text would be shown with
// another's texture.
struct Tile {
    TextBlock block;
    float scale;
    Color color;
    Rect part;

    bool operator==(const Tile&) const = default;
    // Tiles that differ only in colour or `part.x` share a hash, and equality tells them apart.
    std::size_t hash() const { return block.hash() ^ std::hash<float>()(scale + part.y); }
};

RecentCache<Tile, TexturePtr> tiles(kTileBytes);
const PerRun kTiles{[] { tiles.clear(); }};

TexturePtr texture_of(const Tile& tile) {
    const auto rasterise = [&] {
        return std::make_shared<Texture>(rasterise_text(tile.block, tile.scale, tile.color, tile.part),
                                         Texture::Filter::Linear, Texture::Keep::OnGpu);
    };
    return tiles.get(tile, rasterise,
                     [](const TexturePtr& texture) { return texture->width() * texture->height() * 4; });
}

Vec2 turned(Vec2 vector, float angle) {
    if (angle == 0) return vector;
    const float cos = std::cos(angle), sin = std::sin(angle);
    return {vector.x * cos - vector.y * sin, vector.x * sin + vector.y * cos};
}

Rect around(Vec2 centre, Vec2 size) {
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

/// The upright rectangle around `rect` once it is turned about its centre.
Rect turned_bounds(const Rect& rect, float angle) {
    if (angle == 0) return rect;
    // Adds up the extents of the two turned sides: 40 by 20 turned by 90 degrees gives 20 by 40.
    return around(rect.centre(), glm::abs(turned({rect.width, 0}, angle)) + glm::abs(turned({0, rect.height}, angle)));
}

/// A thin line keeps one pixel.
Rect on_whole_pixels(const Rect& rect) {
    // Rounds the edges, not the size, so that rectangles sharing an edge at 20.6 both put it at 21
    // and leave no seam.
    const Vec2 low = glm::round(rect.min());
    const Vec2 size = glm::max(glm::round(rect.max()) - low, 1.f);
    return {low.x, low.y, size.x, size.y};
}

}  // namespace

Vec2 Frame::to_screen(Vec2 point) const {
    return origin + turned(point * scale, angle);
}

// Undoes `to_screen` in reverse order; neither scale may be zero.
Vec2 Frame::to_local(Vec2 point) const {
    return turned(point - origin, -angle) / scale;
}

Rect Frame::to_screen(const Rect& rect) const {
    return turned_bounds(around(to_screen(rect.centre()), rect.size() * glm::abs(scale)), angle);
}

void Painter::draw(Quad quad) {
    const Vec2 scale = glm::abs(frame_.scale);
    quad.rect = around(frame_.to_screen(quad.rect.centre()), quad.rect.size() * scale);
    if (quad.rect.empty()) return;
    // Snapping is for upright quads; a turned one has no edges along the pixel grid.
    if (frame_.angle == 0 && quad.rotation == 0) quad.rect = on_whole_pixels(quad.rect);
    const float unit = std::min(scale.x, scale.y);
    // The rectangle is in pixels by now, so the cap is too: 100 by 40 allows a radius of at most
    // 20.
    quad.corner_radius = std::min(quad.corner_radius * unit, std::min(quad.rect.width, quad.rect.height) / 2);
    if (quad.outline > 0) quad.outline = std::max(std::round(quad.outline * unit), 1.f);
    quad.softness *= unit;
    add(std::move(quad));
}

void Painter::write(const TextBlock& block, Vec2 top_left, Color color, float zoom) {
    const float unit = std::min(std::abs(frame_.scale.x), std::abs(frame_.scale.y));
    const float scale = unit * zoom;
    if (block.text.empty() || scale < kSmallestScale) return;

    // Text of one colour is drawn white and tinted, so that a change of colour needs no new pixels.
    const bool own_colors = block.rich && contains(block.text, "<");
    // The alpha goes into the tint in either case, so fading reuses the same tiles.
    const Color ink = own_colors ? Color(Vec3(color), 1) : colors::kWhite;
    const Color tint = own_colors ? Color(1, 1, 1, color.a) : color;

    const Vec2 size = measure_text(block).size;
    const float margin = std::ceil(block.size * scale * kOverhang);
    const Vec2 end = glm::ceil(size * scale) + margin;
    const Vec2 middle = frame_.to_screen(top_left + Vec2(size.x, -size.y) * zoom / 2.f);
    Vec2 corner = middle + turned(Vec2(-size.x, size.y) * scale / 2.f, frame_.angle);
    // Tile offsets and sizes are whole numbers, so a whole corner maps texels onto pixels and
    // keeps upright text sharp.
    if (frame_.angle == 0) corner = glm::round(corner);

    // The tiles are counted in whole numbers: a float counter may miss its end.
    const glm::ivec2 tiles(glm::ceil((end + margin) / kTileSize));
    for (int row = 0; row < tiles.y; ++row) {
        const float y = -margin + static_cast<float>(row) * kTileSize.y;
        for (int column = 0; column < tiles.x; ++column) {
            const float x = -margin + static_cast<float>(column) * kTileSize.x;
            // Measured in pixels from the text's top left, with y downwards; the minimum trims the
            // last tile. With an end of 3000 and a margin of 5, the columns cover -5 to 2043 and
            // 2043 to 3000.
            const Rect part{x, y, std::min(kTileSize.x, end.x - x), std::min(kTileSize.y, end.y - y)};
            const Rect rect = around(corner + turned(part.centre() * Vec2(1, -1), frame_.angle), part.size());
            // Tested before `texture_of`, so that tiles out of sight are not rasterised.
            if (turned_bounds(rect, frame_.angle).intersection(clip_).empty()) continue;
            add({.rect = rect, .color = tint, .texture = texture_of({block, scale, ink, part})});
        }
    }
}

// Expects a rectangle in screen pixels, not yet turned, with a rotation in degrees relative to the
// frame, whose angle is in radians.
void Painter::add(Quad quad) {
    quad.color.a *= opacity_;
    const float angle = frame_.angle + glm::radians(quad.rotation);
    if (quad.color.a <= 0 || turned_bounds(quad.rect, angle).intersection(clip_).empty()) return;
    quad.rotation = glm::degrees(angle);
    quad.clip = on_whole_pixels(clip_);
    quads_.push_back(std::move(quad));
}

}  // namespace tamri::ui
