#pragma once

#include <sigc++/signal.h>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

class CameraPresets;
class TouchCtrl;

/// Decides in every frame whether input may drive the camera, and hands it to the gestures. It sits on the main camera,
/// beside the orbit rig (`Interaction`) and the presets (`CameraPresets`), whose auto-spin it runs; while a slow device
/// is in a two-finger gesture it lightens the scene.
class XT_MouseFollowRotation : public Component {
public:
    static inline Handle<XT_MouseFollowRotation> instance;

    // Set by the scene.
    Handle<Node> emptyBox;               ///< the pivot
    Handle<Camera> uicam;                ///< its viewport is the model view
    Handle<ui::Slider> distanceControl;  ///< optional

    bool disCon = false;      ///< the distance slider is held
    bool isHideMode = false;  ///< heavy groups are hidden for the length of a gesture
    bool IsRotate = true;

    /// In the presenter, at every press: whether it fell inside the model view.
    sigc::signal<void(bool inside)> pressed_in_presenter;
    /// Groups are about to be hidden for a gesture: remember the scene. And the gesture is over: put it back.
    sigc::signal<void()> lightening, lightening_over;

    void awake() override;
    void start() override;
    void update() override;

    /// Whether the pointer is inside the model view.
    bool isInUiRect() const;

    void disDown() { disCon = true; }
    void disUp() { disCon = false; }
    void DontRotate();
    void ChangeState();

    /// The two ends of a two-finger gesture, during which a slow device draws less.
    void enter_special_two_finger_state();
    void leave_special_two_finger_state();

    /// The scene's home framing; the distance slider follows.
    void Reset();
    /// Pans by the difference of two points of the model view's camera, scaled by the distance slider.
    void moveCam(Vec3 last, Vec3 now);
    static bool IsEnlarge(Vec2 oP1, Vec2 oP2, Vec2 nP1, Vec2 nP2);

private:
    bool may_drive_camera();
    void pass_input_on();
    Camera& camera() const { return node().require<Camera>(); }
    CameraPresets& presets() const { return *presets_; }

    Handle<TouchCtrl> touchCtrl;
    Handle<CameraPresets> presets_;
};

/// Whether a lesson is playing in the timed player, whose model view takes input only while it is paused.
bool lesson_holds_input();

}  // namespace tamri
