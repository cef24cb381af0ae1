#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.hpp"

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
    /// Whether a button or toggle is lit; nothing for a widget that is neither.
    std::optional<bool> on;
};

/// From back to front.
std::vector<WidgetReport> visible_widgets();

}  // namespace tamri::ui
