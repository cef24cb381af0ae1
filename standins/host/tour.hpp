#pragma once

#include "host/host.hpp"

namespace tamri::host {

/// For a machine without a display: goes from the catalogue into a content off screen, as a learner would, and saves
/// pictures on the way. Returns their paths. Throws Error if the content does not open.
std::vector<std::filesystem::path> take_tour(HostOptions options, glm::ivec2 size, const std::filesystem::path& folder);

}  // namespace tamri::host
