#include "frame/desktop/display.hpp"

#include "engine/os/window.hpp"

namespace tamri {
namespace {

constexpr unsigned kMostDisplays = 64;

std::string device_name(std::size_t index) {
    return fmt::format("DISPLAY{}", index + 1);
}

std::optional<int> index_of(const std::string& name) {
    for (std::size_t index = 0, count = os::displays().size(); index < count; ++index) {
        if (device_name(index) == name) return index;
    }
    return {};
}

}  // namespace

bool NativeMethods::EnumDisplayDevices(unsigned iDevNum, DISPLAY_DEVICE& lpDisplayDevice) {
    if (iDevNum >= os::displays().size()) return false;
    lpDisplayDevice.DeviceName = device_name(iDevNum);
    return true;
}

bool NativeMethods::EnumDisplaySettings(const std::string& lpszDeviceName, DEVMODE& lpDevMode) {
    const auto index = index_of(lpszDeviceName);
    if (!index) return false;
    const os::DisplayMode mode = os::displays()[*index];
    lpDevMode = {mode.quarter_turns, mode.width, mode.height};
    return true;
}

DISP_CHANGE NativeMethods::ChangeDisplaySettingsEx(const std::string& lpszDeviceName, const DEVMODE& lpDevMode) {
    const auto index = index_of(lpszDeviceName);
    if (!index) return DISP_CHANGE::BadParam;
    const os::DisplayMode mode{lpDevMode.dmPelsWidth, lpDevMode.dmPelsHeight, lpDevMode.dmDisplayOrientation};
    return os::set_display_mode(*index, mode) ? DISP_CHANGE::Successful : DISP_CHANGE::BadMode;
}

bool Display::Rotate(unsigned DisplayNumber, Orientations Orientation) {
    if (DisplayNumber == 0) throw Error("DisplayNumber: First display is 1.");
    DISPLAY_DEVICE device;
    if (!NativeMethods::EnumDisplayDevices(DisplayNumber - 1, device)) {
        throw Error("DisplayNumber: Number is greater than connected displays.");
    }
    DEVMODE mode;
    if (!NativeMethods::EnumDisplaySettings(device.DeviceName, mode)) return false;

    const int wanted = static_cast<int>(Orientation);
    const bool quarter_turn = (mode.dmDisplayOrientation + wanted) % 2 != 0;
    if (quarter_turn) std::swap(mode.dmPelsWidth, mode.dmPelsHeight);
    if (wanted >= 0 && wanted <= 3) mode.dmDisplayOrientation = wanted;
    return NativeMethods::ChangeDisplaySettingsEx(device.DeviceName, mode) == DISP_CHANGE::Successful;
}

void Display::ResetAllRotations() {
    DISPLAY_DEVICE device;
    for (unsigned index = 0; index < kMostDisplays && NativeMethods::EnumDisplayDevices(index, device); ++index) {
        Rotate(index + 1, Orientations::DEGREES_CW_0);
    }
}

}  // namespace tamri
