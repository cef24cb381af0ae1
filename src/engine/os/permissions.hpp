#pragma once

#include <string>

namespace tamri::os {

/// False if the system refuses this process that camera (empty for the first). A missing one is not refused.
bool may_use_camera(const std::string& device);

}  // namespace tamri::os
