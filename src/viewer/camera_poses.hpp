#pragma once

#include <optional>

#include "data/records/camera_pose.hpp"

// The orbit rig's pose, as contents and hosts store it.
namespace tamri {

camera_params current_camera_pose();
/// Ends whatever is still moving the pivot or the camera.
void stop_camera_glides();
/// Puts the pivot and the camera there at once, ending any glide. The rig has yet to read its angles back.
void place_camera(const camera_params& pose);
/// Places the camera, and has the rig read the pose as upright or upside down, by its roll.
void apply_camera_pose(const camera_params& pose);
/// Applies the pose that a module kept while it showed something else, and forgets it; nothing when none is kept.
void return_to_kept_pose(std::optional<camera_params>& kept);

}  // namespace tamri
