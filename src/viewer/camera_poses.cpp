/*
 * Reads and writes the orbit rig's pose as the camera's position plus the pivot's position and
 * Euler angles. Applying a pose stops tweens first, or a running one would overwrite it, then
 * places both nodes and lets the rig read its angles back.
 */
#include "viewer/camera_poses.hpp"

#include "engine/scene/tween.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {

camera_params current_camera_pose() {
    const Interaction& rig = *Interaction::instance;
    return {rig.node().position(), rig.rotateAxis->euler(), rig.rotateAxis->position()};
}

void stop_camera_glides() {
    stop_tweens(*Interaction::instance->rotateAxis);
    stop_tweens(Interaction::instance->node());
}

void place_camera(const camera_params& pose) {
    stop_camera_glides();
    Interaction& rig = *Interaction::instance;
    // The pivot goes first, because moving it later would carry the camera along.
    rig.rotateAxis->set_position(pose.camera_parent_pos);
    rig.rotateAxis->set_euler(pose.camera_parent_rot);
    rig.node().set_position(pose.camera_pos);
}

void apply_camera_pose(const camera_params& pose) {
    place_camera(pose);
    Interaction::instance->reread_for_roll(pose.camera_parent_rot.z);
}

void return_to_kept_pose(std::optional<camera_params>& kept) {
    if (!kept) return;
    // Copied out because reset() destroys the stored value.
    const camera_params pose = *kept;
    kept.reset();
    apply_camera_pose(pose);
}

}  // namespace tamri
