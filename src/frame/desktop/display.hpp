#pragma once

#include <string>

#include "engine/base/error.hpp"

// Turning a display, in the terms that the desktop flavours use. engine/os/window.hpp does the work.
namespace tamri {

enum class Orientations { DEGREES_CW_0 = 0, DEGREES_CW_90 = 3, DEGREES_CW_180 = 2, DEGREES_CW_270 = 1 };

enum class DISP_CHANGE {
    Successful = 0,
    Restart = 1,
    Failed = -1,
    BadMode = -2,
    NotUpdated = -3,
    BadFlags = -4,
    BadParam = -5,
    BadDualView = -6,
};

/// A display's size and turn.
struct DEVMODE {
    int dmDisplayOrientation = 0;  ///< a value of Orientations
    int dmPelsWidth = 0;
    int dmPelsHeight = 0;
};

/// One connected display.
struct DISPLAY_DEVICE {
    std::string DeviceName;
};

/// Lists the displays, and reads and changes their modes.
struct NativeMethods {
    /// Devices count from 0. False if there is no such device.
    static bool EnumDisplayDevices(unsigned iDevNum, DISPLAY_DEVICE& lpDisplayDevice);
    /// Reads the current mode. False if there is no such device.
    static bool EnumDisplaySettings(const std::string& lpszDeviceName, DEVMODE& lpDevMode);
    static DISP_CHANGE ChangeDisplaySettingsEx(const std::string& lpszDeviceName, const DEVMODE& lpDevMode);
};

/// Turns displays, which count from 1.
struct Display {
    /// Returns whether the display took the new mode. Throws Error if there is no display of that number.
    static bool Rotate(unsigned DisplayNumber, Orientations Orientation);
    static void ResetAllRotations();
};

}  // namespace tamri
