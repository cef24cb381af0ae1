#pragma once

#include <cairo.h>
#include <memory>

#include "engine/ui/graphics.hpp"

namespace tamri::content {

/// A picture being drawn, such as a slide. As on a slide, points count from the top left.
class Drawing {
public:
    explicit Drawing(Vec2 size, Color ground = colors::kClear);

    void box(Vec2 corner, Vec2 size, Color color, float radius = 0);
    void disc(Vec2 centre, float radius, Color color);
    void line(const std::vector<Vec2>& points, float width, Color color);
    void shape(const std::vector<Vec2>& outline, Color color);
    /// `anchor` is the share of the text's size that lies before `at`.
    void text(const std::string& text, Vec2 at, const ui::TextStyle& style, Vec2 anchor = {0, 0}, float width = 1e4f);
    /// `other` with its point `pivot` at `at`, turned clockwise about that.
    void paste(const Drawing& other, Vec2 at, Vec2 pivot = {0, 0}, float degrees = 0, float scale = 1);

    static Drawing of(const Image& image);
    Image image() const;
    Vec2 size() const { return size_; }

private:
    void trace(const std::vector<Vec2>& points, Color color);

    Vec2 size_;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> pen_;
};

}  // namespace tamri::content
