#pragma once

#include <string>

#include "core/json.hpp"
#include "engine/base/math.hpp"

// What a script can see of the running viewer.
namespace tamri {

Json describe_camera();
Json describe_structures();
Json describe_widgets();
/// The texts of the info panel, and whether it is shown; null in a scene without one.
Json describe_info();
/// The regions that the mini-map lights, and whether it is shown; null in a scene without one.
Json describe_mini_map();
/// The name of what a ray through that point of the screen meets first, or null.
Json describe_hit(Vec2 point);

/// A screen point at which a finger reaches the widget `name`. Throws Error if it is hidden or covered.
Vec2 point_on_widget(const std::string& name);

}  // namespace tamri
