#pragma once

#include "engine/scene/node.hpp"

namespace tamri {

/// The mini-map "XiaoRen" with its figure. Its first child carries its camera, whose viewport says where it is shown.
Node& build_mini_map();

/// How far up `map`, in the bottom left corner, reaches in the design units of the canvas of `beside`; 0 without a map.
/// What lies along the bottom of the screen goes above this so as not to hide it.
float mini_map_top(const Handle<Node>& map, Node& beside);

}  // namespace tamri
