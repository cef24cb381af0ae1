#pragma once

#include "engine/ui/typesetting.hpp"

namespace tamri::ui {

/// Where a box lies on the screen: takes its own points (design units from its bottom left) to pixels and back.
struct Frame {
    Vec2 origin{0};
    Vec2 scale{1};
    float angle = 0;  ///< radians, counter-clockwise

    Vec2 to_screen(Vec2 point) const;
    Vec2 to_local(Vec2 point) const;
    /// The upright rectangle around one of the box's.
    Rect to_screen(const Rect& rect) const;
};

/// Turns what a Graphic draws, in the units of its box, into quads on whole pixels. Main thread only.
class Painter {
public:
    Painter(std::vector<Quad>& quads, const Frame& frame, Rect area, Rect clip, float opacity)
        : quads_(quads), frame_(frame), area_(area), clip_(clip), opacity_(opacity) {}

    /// What the graphic has to fill.
    const Rect& area() const { return area_; }
    /// Cuts off what follows at `rect`.
    void clip_to(const Rect& rect) { clip_ = clip_.intersection(frame_.to_screen(rect)); }

    /// All of the quad's lengths are design units; its clip is not read.
    void draw(Quad quad);
    /// Only the part that can be seen is turned into pixels.
    void write(const TextBlock& block, Vec2 top_left, Color color, float zoom = 1);

private:
    void add(Quad quad);

    std::vector<Quad>& quads_;
    Frame frame_;
    Rect area_;
    Rect clip_;
    float opacity_;
};

}  // namespace tamri::ui
