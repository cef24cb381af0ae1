#pragma once

#include <sigc++/signal.h>
#include <array>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

class TouchCtrl;

/// Decides in every frame whether input may drive the camera, and owns the auto-spin and the camera's presets.
/// It sits on the main camera. It keeps no pose of its own: the pivot's rotation and the camera's local position are
/// the pose, and the orbit rig (`Interaction`) holds the angles that gestures turn.
class XT_MouseFollowRotation : public Component {
public:
    static inline Handle<XT_MouseFollowRotation> instance;

    // Set by the scene.
    Handle<Node> emptyBox;               ///< the pivot
    Handle<Camera> uicam;                ///< its viewport is the model view
    Handle<ui::Slider> distanceControl;  ///< optional

    bool is_360 = false;
    bool isAutoRotation = false;  ///< a preset turn owns the camera
    bool disCon = false;          ///< the distance slider is held
    bool isHideMode = false;      ///< heavy groups are hidden for the length of a gesture
    bool IsRotate = true;
    float moveSpeed = 30;  ///< of the auto-spin, in degrees a second

    /// In the presenter, at every press: whether it fell inside the model view.
    sigc::signal<void(bool inside)> pressed_in_presenter;
    /// Groups are about to be hidden for a gesture: remember the scene. And the gesture is over: put it back.
    sigc::signal<void()> lightening, lightening_over;

    void awake() override;
    void start() override;
    void update() override;

    /// Whether the pointer is inside the model view.
    bool isInUiRect() const;

    void To_360();
    void Reset360() { is_360 = false; }
    void disDown() { disCon = true; }
    void disUp() { disCon = false; }
    void DontRotate();
    void ChangeState();

    /// The two ends of a two-finger gesture, during which a slow device draws less.
    void enter_special_two_finger_state();
    void leave_special_two_finger_state();

    // Poses that are taken at once.

    /// The scene's home framing.
    void Reset();
    /// From the JSON text of a `camera_params`. An empty text changes nothing; a malformed one throws Error.
    void changeCamera(const std::string& json);
    /// The pose that the content database has for the current content.
    void ResetDBCamera();
    void SetTarget(Vec3 position, float new_distance);
    /// Pans to (px, py) at the present distance.
    void SetCameraBack(float px, float py, float pz = 0);
    void moveCam(Vec3 last, Vec3 now);

    // Moves that take time.

    void SetTarget(Node& target);
    /// Glides to that distance, keeping the pan.
    void SetCameraDistance(float new_distance);
    void SetCameraBackRotation(float rx, float ry, float rz);
    void SetCameraParams(float px, float py, float new_distance, float rx, float ry, float ex, float ey, float ez);
    /// Glides back to no pan, keeping the distance.
    void ResetCamera();
    /// Turns to face a label; taps are not taken meanwhile.
    void SetSignRotation(const Node& label);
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
    static bool IsEnlarge(Vec2 oP1, Vec2 oP2, Vec2 nP1, Vec2 nP2);

private:
    bool may_drive_camera();
    void pass_input_on();
    void turn_to_side(Vec3 degrees);
    void turn_by_preset(Vec3 degrees);
    void StopRotation();
    void setR();
    Camera& camera() const { return node().require<Camera>(); }
    /// The camera's local position: the pan (x, y) and the distance (z).
    Vec3 pan_and_distance() const { return node().local_position(); }
    float half_height_at(float d) const;

    Handle<TouchCtrl> touchCtrl;
    int rotateCount = 0;
    int coutX = 1;
    int coutY = 1;
    bool isD = false;
};

/// Whether a lesson is playing in the timed player, whose model view takes input only while it is paused.
bool lesson_holds_input();

}  // namespace tamri
