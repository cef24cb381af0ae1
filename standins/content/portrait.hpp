#pragma once

#include "content/scene_row.hpp"

namespace tamri::content {

inline constexpr int kPortraitSize = 480;

/// A square picture of the scene for the catalogue, on a clear ground. It is drawn without a GPU, turned a little
/// further than the scene's yaw; what lies outside the scene's frame is cut off by the picture's edge.
Image portrait(const Scene& scene, int size = kPortraitSize);

/// As much of a tall box, from its top, as suits a portrait: of a standing figure, down to the hands.
Bounds upper_part(Bounds box);

}  // namespace tamri::content
