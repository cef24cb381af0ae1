#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri::ui {

/// Gives the canvases this frame's input, and sets Input::over_interface. The engine calls it before any hook.
void dispatch_input();
/// Brings the layout of every canvas up to date. The engine calls it before drawing.
void update_layout();

/// What a script can see of a control or a free-standing label.
struct WidgetReport {
    Handle<Node> node;
    std::string text;  ///< without tags
    Rect rect;         ///< the part that is on the screen and not clipped away
    bool enabled = true;
    /// Its place in the list of the nearest one whose node holds its node; -1 for none.
    int holder = -1;
    /// Its rectangle as laid out, cut only by the scroll views that hold it: what would be seen of it on a screen
    /// without edges.
    Rect whole;
    /// The boxes above its own that hold it and have a surface that blocks input, outermost first, each known by its
    /// place in the walk: a widget on a surface that does not hold another lies over that other.
    std::vector<int> surfaces;
    /// How its label is set, or the labels that a button speaks for; the size is in design units.
    std::vector<Label::Setting> texts;
    /// Whether a button or toggle is lit; nothing for a widget that is neither.
    std::optional<bool> on;
};

/// From back to front.
std::vector<WidgetReport> visible_widgets();

}  // namespace tamri::ui
