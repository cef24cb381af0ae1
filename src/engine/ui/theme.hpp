#pragma once

#include "engine/render/camera.hpp"

// The look of every screen. Lengths are design units: pixels on a screen of 1080 by 1920.
namespace tamri::ui::theme {

inline constexpr Backdrop kBackdrop{rgb(0x2B3A4A), rgb(0x111922)};

inline constexpr Color kPage = rgb(0x121A23);          ///< behind a screen without a 3D view
inline constexpr Color kSurface = rgb(0x1B2632);       ///< sheets, bars and dialogs
inline constexpr Color kRaised = rgb(0x2A3949);        ///< rows, fields and buttons on a surface
inline constexpr Color kGlass = rgb(0x0E151D, 0.72f);  ///< controls that float over the body
inline constexpr Color kScrim = rgb(0x000000, 0.55f);
inline constexpr Color kHairline = rgb(0xFFFFFF, 0.10f);
inline constexpr Color kTrack = rgb(0xFFFFFF, 0.22f);  ///< of sliders, progress bars and scroll indicators
inline constexpr Color kPopup = rgb(0x304254);
inline constexpr Color kSelected = rgb(0x1F5169);  ///< a row that is on
inline constexpr Color kText = rgb(0xEEF3F7);
inline constexpr Color kMutedText = rgb(0x9FB0C0);
inline constexpr Color kAccent = rgb(0x3DB8DC);
inline constexpr Color kAccentText = rgb(0x7FD8F2);
inline constexpr Color kOnAccent = rgb(0x06222C);
inline constexpr Color kGood = rgb(0x4CC38A);
inline constexpr Color kWarning = rgb(0xF2B84B);
inline constexpr Color kBad = rgb(0xF0616D);
inline constexpr float kDisabledOpacity = 0.35f;

inline constexpr float kCaptionSize = 24, kSmallSize = 30, kBodySize = 36, kTitleSize = 46, kHeadlineSize = 64;
inline constexpr float kIconSize = 54;

inline constexpr float kTightGap = 8, kGap = 16, kMargin = 28, kPadding = 36;
inline constexpr float kSmallRadius = 18, kRadius = 30;
/// The least height of anything that a finger has to hit.
inline constexpr float kTouchSize = 104;
inline constexpr Vec2 kIconButtonSize{128, 120};

inline constexpr const char* kFont = "Noto Sans CJK SC";
inline constexpr const char* kIconFont = "Material Icons";

}  // namespace tamri::ui::theme
