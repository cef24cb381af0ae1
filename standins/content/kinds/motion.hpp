#pragma once

#include "content/content.hpp"

namespace tamri::content {

/// The scene of `old_animation_package`, for a lesson's model element to name.
inline constexpr const char* kOldAnimationId = "SA0607001";

/// The files of an old package that holds the elbow's flexion in three segments. They go into a lesson's folder.
Files old_animation_package();

}  // namespace tamri::content
