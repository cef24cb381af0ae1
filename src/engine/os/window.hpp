#pragma once

#include <optional>
#include <vector>

// The host's window and the displays around it. Changes are requests to the host (host_requests.hpp). Main thread only.
namespace tamri::os {

enum class WindowState { Normal, Minimised, Maximised, Hidden };

void request_window_state(WindowState state);
void request_window_size(int width, int height, bool full_screen = false);
/// In pixels from the top left of the desktop.
void request_window_position(int x, int y);
/// Whether the window takes input.
void request_window_enabled(bool enabled);

struct DisplayMode {
    int width = 0;
    int height = 0;
    int quarter_turns = 0;  ///< counter-clockwise, from 0 to 3

    bool operator==(const DisplayMode&) const = default;
};

/// The viewer does not turn a desktop that is not its own: its one display is the host's window.
std::vector<DisplayMode> displays();
/// Asks the host for the shape of `mode`. False if there is no such display, or the mode is not a possible one.
bool set_display_mode(int index, const DisplayMode& mode);
/// For tests: these are the displays until the engine ends.
void replace_displays(std::vector<DisplayMode> modes);

}  // namespace tamri::os
