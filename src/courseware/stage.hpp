#pragma once

#include "core/flavour.hpp"
#include "engine/base/math.hpp"

namespace tamri {

/// Whether pages follow a presenter's steps; otherwise they play by their recorded times.
inline bool presenting() {
    return PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer;
}

/// The pixels that a page covers: the whole screen. Only if the host leaves the screen upright, although a lesson asks
/// to have it turned, it is a band across the middle.
Rect stage_area();

/// The height, in units of the lesson's layers, of the page for which the sizes of its controls are made.
inline constexpr float kDesignPageHeight = 1080;

/// What is drawn over what in the lesson scene.
namespace lesson_order {
inline constexpr int kPages = 10;
inline constexpr int kModelBackground = 19, kModel = 20, kModelInterface = 21;  ///< cameras
inline constexpr int kModelCanvases = 30;
inline constexpr int kPen = 40, kProgress = 50, kQuestion = 100, kMenu = 110, kBuffering = 120, kLoading = 490;
inline constexpr int kDialogs = 600;
}  // namespace lesson_order

}  // namespace tamri
