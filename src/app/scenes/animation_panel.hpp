#pragma once

#include "controls/segmented_player.hpp"

namespace tamri {

/// Builds "PPTAniCanvas", the segmented player with its controls, for a scene that has an orbit rig. Its two cameras
/// are off. The player starts in the next frame: call `initAc` before that.
PPTAniPanelControl& build_animation_panel();

}  // namespace tamri
