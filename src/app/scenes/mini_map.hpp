#pragma once

#include "engine/scene/node.hpp"

namespace tamri {

/// The mini-map "XiaoRen" with its figure. Its first child carries its camera, whose viewport says where it is shown.
Node& build_mini_map();

}  // namespace tamri
