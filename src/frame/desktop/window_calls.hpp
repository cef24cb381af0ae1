#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// Window calls in the terms that the desktop flavours use. The only window that the viewer knows is its host's, and a
// change to it is a request to the host. Main thread only.
namespace tamri {

/// 0 is no window.
using WindowHandle = std::uintptr_t;
/// Returns whether to go on to the next window.
using WNDENUMPROC = std::function<bool(WindowHandle window, std::uint32_t value)>;

inline constexpr WindowHandle kMainWindow = 1;
inline constexpr std::string_view kMainWindowTitle = "Tamri3D系统解剖2_0";

// Commands of ShowWindow.
inline constexpr int kHideWindow = 0, kMaximiseWindow = 3, kMinimiseWindowQuietly = 7, kRestoreWindow = 9;

inline WindowHandle GetActiveWindow() {
    return kMainWindow;
}
inline WindowHandle GetForegroundWindow() {
    return kMainWindow;
}
inline WindowHandle FindWindow(std::string_view title) {
    return title == kMainWindowTitle ? kMainWindow : 0;
}
/// The main window has none.
inline WindowHandle GetParent(WindowHandle) {
    return 0;
}
/// Calls `visit` for each top-level window. False if it stopped the enumeration.
inline bool EnumWindows(const WNDENUMPROC& visit, std::uint32_t value) {
    return visit(kMainWindow, value);
}
/// The id of the process that owns the window, or 0.
std::uint32_t GetWindowThreadProcessId(WindowHandle window);

// Each returns whether there is such a window.
bool ShowWindow(WindowHandle window, int nCmdShow);
bool EnableWindow(WindowHandle window, bool enabled);
bool MoveWindow(WindowHandle window, int x, int y, int width, int height);

}  // namespace tamri
