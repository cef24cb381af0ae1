#pragma once

#include <optional>
#include <string>

#include "core/records.hpp"

namespace tamri {

/// A camera pose, as content rows and host messages carry it. Everything is in the world.
struct camera_params {
    vector3 camera_pos;
    vector3 camera_parent_rot;  ///< the pivot's Euler angles
    vector3 camera_parent_pos;
};
BOOST_DESCRIBE_STRUCT(camera_params, (), (camera_pos, camera_parent_rot, camera_parent_pos))

/// Nothing for an empty text, which means that no pose is stored. Throws Error for a malformed one.
std::optional<camera_params> read_camera_pose(std::string_view text);
std::string camera_pose_text(const camera_params& pose);

}  // namespace tamri
