#pragma once

#include "engine/render/camera.hpp"

namespace tamri {

/// The orbit rig, on the main camera. The camera hangs under a pivot at the point that it looks at; its local position
/// is the pan (x, y) and the distance (z).
///
/// The fields do not drive the nodes by themselves: the operations apply them, and after the nodes were moved in
/// another way one of the `setParamValue` forms reads them back.
class Interaction : public Component {
public:
    static inline Handle<Interaction> instance;

    static constexpr float rotateSpeedX = 3;
    static constexpr float rotateTouchY = 0.3f;
    static constexpr float distanceSpeed = 5;
    static constexpr float distanceSpeedTouch = 0.07f;
    static constexpr float timeCurMode = 1.2f;
    // These outlive the scene.
    static float minDistance;
    static float maxDistance;
    static float AnimationRotateY;  ///< factor on vertical drags

    bool isRotate = false;
    Handle<Node> rotateAxis;    ///< the pivot, "CameraBack"
    Handle<Camera> orthCamera;  ///< "UICamera", through which pan points are taken
    float distance = 0;
    float fix_dis = 0;                 ///< the distance of the last framing
    float x = 0;                       ///< yaw
    float y = 0;                       ///< pitch, with its sign turned
    float z = 0;                       ///< roll
    std::optional<Vec3> lastTransPos;  ///< the anchor of a pan that is under way

    Camera& camera() const { return node().require<Camera>(); }

    /// Sets `x` and `y`, and turns the pivot to them.
    void RotateOpera(float rotateX, float rotateY);
    void RotateOpera() { RotateOpera(x, y); }
    /// Turns the pivot to Euler angles, and takes `x` and `y` from it.
    void RotateOpera(Vec3 vt);
    /// Moves the camera; the field `distance` stays.
    void ZoomOpera(float new_distance);
    /// Sets `distance` within the limits, and moves the camera there.
    void zoom_within_limits(float new_distance);
    /// Pans so that the view follows a finger between two world points of `orthCamera`.
    void TranslateOpera(Vec3 lastPos, Vec3 nowPos);
    /// Sets the camera's local position.
    void TranslateOpera(Vec3 target);
    /// Removes the pan.
    void ResetCameraPos();
    void Reset(float new_distance);
    /// Lets the pivot glide to a node.
    void SetTarget(const Node& go);
    void SetTarget(Vec3 position, float dis);

    /// Reads the angles of a pivot without pitch.
    void setParamValue();
    /// Reads the angles and the distance of an upright pivot.
    void setParamValue2();
    /// The same for one that is upside down.
    void setParamValue3();
    /// The upright form for a `roll` strictly between -90 and 90, else the other.
    void reread_for_roll(float roll);

    void awake() override;
    void update() override;

private:
    void store_pose_in_content_row() const;
    void nudge_pivot();
};

/// Puts together the pivot "CameraBack" with the main camera under it, which has the rig and the presets, "UICamera",
/// and "TouchCtrl" with the gestures.
Interaction& build_orbit_rig();

}  // namespace tamri
