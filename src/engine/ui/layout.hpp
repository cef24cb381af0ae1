#pragma once

#include "engine/ui/painter.hpp"

namespace tamri::ui {

/// How much of the spare room lies before something that is aligned so.
constexpr float share_before(Align align) {
    return align == Align::Centre ? 0.5f : align == Align::End ? 1.f : 0.f;
}

/// Works out the rectangles of boxes: widths first, and then the heights that those widths need.
class Layout {
public:
    /// Lengths this close count as equal.
    static constexpr float kTolerance = 0.25f;

    /// Places the children of `box`, whose own rectangle is known, unless they are in place. Returns them.
    static const std::vector<Box*>& arrange(Box& box);
    /// Brings the boxes from the root down to `box` up to date, whether or not they are active, and gives its frame.
    static Frame settle(Box& box);
    /// The frame of a child that is in place.
    static Frame frame_of(const Box& child, const Box& parent, const Frame& parent_frame);
    /// The box's rectangle, less its padding, in its own units.
    static Rect inside(const Box& box);
    /// Null for the box of a canvas or of a node at the top of the scene.
    static Box* parent_of(Box& box);

private:
    struct Slot;
    struct Grid;

    static void refresh(Box& box);
    static void put(Box& box, const Rect& rect);
    static std::vector<Box*> flow_of(const Box& box);

    static float width_of(Box& box);
    static float height_of(Box& box, float width);
    static float children_width(Box& box);
    static float children_height(Box& box, float width);

    static float free_length(Box& child, const Box& parent, int axis, float room, float width = 0);
    static float width_in_column(Box& child, const Box& column, float room);
    static std::vector<Slot> row_slots(const Box& row, float room);
    static std::vector<Slot> column_slots(const Box& column, float width);
    static Grid grid_of(const Box& box, float width);

    static void place_freely(Box& child, const Box& parent);
    static void arrange_row(Box& row);
    static void arrange_column(Box& column);
    static void arrange_grid(Box& box);
    static void limit_scroll(Box& box);
};

}  // namespace tamri::ui
