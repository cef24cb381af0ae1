#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/render/camera.hpp"

namespace tamri {

/// The auto-spin and the poses that the camera is sent to: at once, or by glides and turns. It sits on the main camera
/// beside the orbit rig, and keeps no pose of its own: the pivot's rotation and the camera's local position (the pan in
/// x and y, the distance in z) are the pose, and the rig holds the angles that gestures turn.
///
/// The input gate runs the spin in every frame, and takes the camera back from a preset turn when a pointer is held.
class CameraPresets : public Component {
public:
    static inline Handle<CameraPresets> instance;

    Handle<Node> pivot;  ///< set by the rig

    bool is_360 = false;          ///< the auto-spin is on
    bool isAutoRotation = false;  ///< a preset turn owns the camera
    float moveSpeed = 30;         ///< of the auto-spin, in degrees a second

    void awake() override;

    /// One step of the auto-spin, if it is on.
    void spin(float seconds);
    /// Switches the auto-spin, unless the structures are split.
    void To_360();
    void Reset360() { is_360 = false; }

    // Poses that are taken at once.

    /// From the JSON text of a `camera_params`. An empty text changes nothing; a malformed one throws Error.
    void changeCamera(const std::string& json);
    /// The pose that the content database has for the current content.
    void ResetDBCamera();
    void SetTarget(Vec3 position, float new_distance);
    /// Pans to (px, py) at the present distance.
    void SetCameraBack(float px, float py, float pz = 0);

    // Moves that take time.

    void SetTarget(Node& target);
    /// Glides to that distance, keeping the pan.
    void SetCameraDistance(float new_distance);
    void SetCameraBackRotation(float rx, float ry, float rz);
    void SetCameraParams(float px, float py, float new_distance, float rx, float ry, float ex, float ey, float ez);
    /// Glides back to no pan, keeping the distance.
    void ResetCamera();
    /// Turns to face a label, and then calls `done`.
    void SetSignRotation(const Node& label, std::function<void()> done);
    /// The next of front, left, back and right.
    void FtoLtoBtoR();
    /// The other of top and bottom.
    void TorD();
    void Rot_X();
    void Rot_Y();

    /// What the camera sees at distance `d`: top left, top right, bottom left, bottom right.
    std::array<Vec3, 4> GetCorners(float d) const;
    /// Half the height of the view at the present distance.
    float GetCameraWindowLength() const;

private:
    void turn_to_side(Vec3 degrees);
    void turn_by_preset(Vec3 degrees);
    void StopRotation();
    void setR();
    Camera& camera() const { return node().require<Camera>(); }
    /// The camera's local position: the pan (x, y) and the distance (z).
    Vec3 pan_and_distance() const { return node().local_position(); }

    int rotateCount = 0;
    int coutX = 1;
    int coutY = 1;
    bool isD = false;
};

}  // namespace tamri
