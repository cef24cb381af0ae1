#pragma once

#include <string>
#include <string_view>

namespace tamri {

/// What the viewer runs as. PPTPlayer is the desktop presenter, and LumeoPlayer its sibling lesson player.
enum class PPTEnvironment { plugin, PPTPlayer, LumeoPlayer, android, ios, pc, demo_pc };

/// The state of the lesson player.
enum class PPTStatus { unziping, initial, loading, play, suspend, change, pause, qa };

/// Throws Error for a name that is not one of PPTEnvironment's.
PPTEnvironment flavour_named(std::string_view name);

/// The flavour of this run, and as much of the lesson player's state as the rest of the viewer reads.
struct PPTGlobal {
    static PPTEnvironment PPTEnv;
    static PPTStatus pptStatus;
    static int SLIDE_SUM;                  ///< pages of the lesson
    static int SLIDE_WIDTH, SLIDE_Height;  ///< the frame into which pages are drawn, in pixels
    static float Set_WIDTH, Set_Height;    ///< the size for which they were designed
    static std::string PPTPath;            ///< the lesson's folder
    static std::string Tamri_Data_Path;    ///< the data folder of an old package
};

}  // namespace tamri
