#include "engine/os/window.hpp"

#include <fmt/format.h>

#include "engine/base/per_run.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/render/screen.hpp"

namespace tamri::os {
namespace {

/// Empty until a mode has been set, since a host may take a while to follow, or not follow at all.
std::optional<std::vector<DisplayMode>> known_modes;
const PerRun kModes{known_modes};

}  // namespace

void request_window_state(WindowState state) {
    constexpr const char* kNames[] = {"restore", "minimise", "maximise", "hide"};
    host_requests()("window", kNames[static_cast<int>(state)]);
}

void request_window_size(int width, int height, bool full_screen) {
    host_requests()("window_size", fmt::format("{}x{}", width, height));
    host_requests()("full_screen", full_screen ? "on" : "off");
}

void request_window_position(int x, int y) {
    host_requests()("window_place", fmt::format("{},{}", x, y));
}

void request_window_enabled(bool enabled) {
    host_requests()("window_input", enabled ? "on" : "off");
}

std::vector<DisplayMode> displays() {
    return known_modes ? *known_modes : std::vector{DisplayMode{screen().width(), screen().height()}};
}

bool set_display_mode(int index, const DisplayMode& mode) {
    std::vector<DisplayMode> modes = displays();
    const bool possible = mode.width > 0 && mode.height > 0 && mode.quarter_turns >= 0 && mode.quarter_turns < 4;
    if (index < 0 || index >= std::ssize(modes) || !possible) return false;
    modes[index] = mode;
    known_modes = std::move(modes);
    if (index == 0) request_orientation(mode.width > mode.height ? Orientation::Landscape : Orientation::Portrait);
    return true;
}

void replace_displays(std::vector<DisplayMode> modes) {
    known_modes = std::move(modes);
}

}  // namespace tamri::os
