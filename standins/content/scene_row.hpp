#pragma once

#include "content/part.hpp"
#include "data/records/content.hpp"

namespace tamri::content {

/// The main camera's vertical field of view, in degrees.
inline constexpr float kFieldOfView = 10;

/// What a scene holds when it opens, and how it is seen.
struct Scene {
    Parts shown;
    Parts translucent;
    Parts hidden;   ///< in the scope, for the layer menu or a module to bring out
    Bounds framed;  ///< by default, the bounds of what is on view
    float yaw = 0;  ///< of the camera's pivot, in degrees: 0 shows the front, 180 the back
    /// How much of an upright screen's height the framed box takes, unless it is too wide for that.
    float fill = 0.8f;

    Parts scope() const;
    Bounds frame() const;
};

/// "(x, y, z)"
std::string vector_text(Vec3 vector);
/// How far from its centre the camera stands to frame `box`.
float framing_distance(const Bounds& box, float fill = 0.8f);
/// A camera pose text for a level view of `target` that is `height` high there. `yaw` is as in Scene.
std::string pose_looking_at(Vec3 target, float yaw, float height);

/// The content row that opens the scene. It is its own scope, and has the menu groups of all its parts.
GetStructList scene_row(const std::string& id, const std::string& name, const Scene& scene);

}  // namespace tamri::content
