#pragma once

#include "host/host.hpp"

namespace tamri::host {

/// Two whole numbers, such as "540x960".
std::optional<glm::ivec2> parse_pair(std::string_view text, char separator);

/// Whether a window can be shown at all.
bool has_display();

/// Runs the host in a window until that is closed. Without a `size` (in points) the window suits the display.
void run_in_window(const HostOptions& options, std::optional<glm::ivec2> size);

}  // namespace tamri::host
