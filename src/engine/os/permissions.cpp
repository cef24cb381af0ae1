#include "engine/os/permissions.hpp"

#include <unistd.h>
#include <cerrno>

namespace tamri::os {

bool may_use_camera(const std::string& device) {
    return ::access(device.empty() ? "/dev/video0" : device.c_str(), R_OK) == 0 || errno != EACCES;
}

}  // namespace tamri::os
