/*
 * Draws shapes, text and other drawings on a cairo surface and converts to and from Image. The
 * cairo context owns the surface, so copying pixels and pasting reach it through the pen. Cairo
 * holds colours multiplied by alpha and Image holds them plain, hence the arithmetic on the way in
 * and out.
 */
#include "content/drawing.hpp"

#include <cairo.h>

namespace tamri::content {
namespace {

cairo_t* new_pen(Vec2 size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
    cairo_t* pen = cairo_create(surface);
    // The context keeps its own reference to the surface, so destroying the pen frees both.
    cairo_surface_destroy(surface);
    cairo_set_line_cap(pen, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(pen, CAIRO_LINE_JOIN_ROUND);
    return pen;
}

/// Alpha, red, green and blue from the top byte down, the colours multiplied by the alpha. Rows have no padding.
std::uint32_t* pixels_of(cairo_t* pen) {
    cairo_surface_flush(cairo_get_target(pen));
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(cairo_get_target(pen)));
}

}  // namespace

// The floor matches the whole-number size of the surface, and image() counts on the two being
// equal.
Drawing::Drawing(Vec2 size, Color ground) : size_(glm::floor(size)), pen_(new_pen(size), cairo_destroy) {
    if (ground.a > 0) box({0, 0}, size_, ground);
}

// Sets the colour and extends the current path. With no path open, cairo_line_to starts one at the
// first point; the fill or stroke that follows clears it.
void Drawing::trace(const std::vector<Vec2>& points, Color color) {
    cairo_set_source_rgba(pen_.get(), color.r, color.g, color.b, color.a);
    for (const Vec2 point : points) cairo_line_to(pen_.get(), point.x, point.y);
}

void Drawing::box(Vec2 corner, Vec2 size, Color color, float radius) {
    const Vec2 low = corner + radius, high = corner + size - radius;
    trace({}, color);
    double angle = 0;
    // Four quarter turns, from the bottom right by way of the bottom left, top left and top right;
    // cairo_arc joins them with straight sides. A radius of 0 leaves plain corners.
    for (const Vec2 centre : {high, Vec2(low.x, high.y), low, Vec2(high.x, low.y)}) {
        cairo_arc(pen_.get(), centre.x, centre.y, radius, angle, angle + glm::half_pi<double>());
        angle += glm::half_pi<double>();
    }
    cairo_fill(pen_.get());
}

void Drawing::disc(Vec2 centre, float radius, Color color) {
    box(centre - radius, Vec2(2 * radius), color, radius);
}

void Drawing::line(const std::vector<Vec2>& points, float width, Color color) {
    trace(points, color);
    cairo_set_line_width(pen_.get(), width);
    cairo_stroke(pen_.get());
}

void Drawing::shape(const std::vector<Vec2>& outline, Color color) {
    trace(outline, color);
    cairo_fill(pen_.get());
}

void Drawing::text(const std::string& text, Vec2 at, const ui::TextStyle& style, Vec2 anchor, float width) {
    const Drawing letters = of(ui::render_text(text, style, width));
    // An anchor of (0.5, 0.5) centres the text: 40 by 20 at (100, 50) starts at (80, 40). Rounding
    // keeps the letters on whole pixels, so that they aren't blurred.
    paste(letters, glm::round(at - anchor * letters.size()));
}

void Drawing::paste(const Drawing& other, Vec2 at, Vec2 pivot, float degrees, float scale) {
    // Save and restore keep the move, turn and scale from affecting later drawing.
    cairo_t* pen = pen_.get();
    cairo_save(pen);
    cairo_translate(pen, at.x, at.y);
    cairo_rotate(pen, glm::radians(degrees));
    cairo_scale(pen, scale, scale);
    cairo_set_source_surface(pen, cairo_get_target(other.pen_.get()), -pivot.x, -pivot.y);
    cairo_paint(pen);
    cairo_restore(pen);
}

Drawing Drawing::of(const Image& image) {
    Drawing drawing(Vec2(image.width, image.height));
    std::uint32_t* to = pixels_of(drawing.pen_.get());
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const std::uint8_t* from = &image.pixels[i];
        const std::uint32_t alpha = from[3];
        *to++ = alpha << 24 | from[0] * alpha / 255 << 16 | from[1] * alpha / 255 << 8 | from[2] * alpha / 255;
    }
    // Cairo must be told of pixels written behind its back before it uses the surface again.
    cairo_surface_mark_dirty(cairo_get_target(drawing.pen_.get()));
    return drawing;
}

Image Drawing::image() const {
    Image image(size_.x, size_.y);
    const std::uint32_t* from = pixels_of(pen_.get());
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const std::uint32_t pixel = *from++, alpha = pixel >> 24;
        // Clear pixels are left as they are, which avoids dividing by 0. Both ways round down: 200
        // at alpha 128 is held as 100 and comes back as 199.
        for (int channel = 0; channel < 3 && alpha > 0; ++channel) {
            const std::uint32_t value = pixel >> (16 - 8 * channel) & 255;
            image.pixels[i + channel] = alpha == 255 ? value : value * 255 / alpha;
        }
        image.pixels[i + 3] = alpha;
    }
    return image;
}

}  // namespace tamri::content
