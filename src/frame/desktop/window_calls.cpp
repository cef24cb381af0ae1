/*
 * Answers window calls for the one handle that stands for the host's window, and passes changes on
 * as requests to the host. For another handle, 0 included, the process id is 0 and the changes
 * return false without a request.
 */
#include "frame/desktop/window_calls.hpp"

#include "engine/os/processes.hpp"
#include "engine/os/window.hpp"

namespace tamri {
namespace {

os::WindowState state_after(int command) {
    constexpr int kShowMinimised = 2, kMinimise = 6;
    switch (command) {
        case kHideWindow:
            return os::WindowState::Hidden;
        case kMaximiseWindow:
            return os::WindowState::Maximised;
        case kShowMinimised:
        case kMinimise:
        case kMinimiseWindowQuietly:
            return os::WindowState::Minimised;
        // kRestoreWindow comes here, and so does any command number not listed above, so an
        // unknown one shows the window normally.
        default:
            return os::WindowState::Normal;
    }
}

}  // namespace

std::uint32_t GetWindowThreadProcessId(WindowHandle window) {
    return window == kMainWindow ? os::own_process_id() : 0;
}

bool ShowWindow(WindowHandle window, int nCmdShow) {
    if (window != kMainWindow) return false;
    os::request_window_state(state_after(nCmdShow));
    // True means that the request was made; the result of the change is not read back.
    return true;
}

bool EnableWindow(WindowHandle window, bool enabled) {
    if (window != kMainWindow) return false;
    os::request_window_enabled(enabled);
    return true;
}

bool MoveWindow(WindowHandle window, int x, int y, int width, int height) {
    if (window != kMainWindow) return false;
    os::request_window_size(width, height);
    os::request_window_position(x, y);
    return true;
}

}  // namespace tamri
