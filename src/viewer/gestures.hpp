#pragma once

#include <array>

#include "engine/scene/node.hpp"

namespace tamri {

class Interaction;

/// Turns fingers and mouse into moves of the orbit rig. Whether input may reach the camera is for its caller to decide,
/// who calls the fitting handlers once a frame.
class TouchCtrl : public Component {
public:
    static inline Handle<TouchCtrl> instance;
    /// While the cursor is open, no gesture moves the view.
    static bool isCurMode;

    Handle<Interaction> touchOper;
    Handle<Node> cursor;  ///< set by the scene, if it has one
    bool allowOpenCursor = true;

    /// The left button turns, the right one pans.
    void MouseDrag();
    void MouseRollWheel();
    /// Turns; a long press opens the cursor.
    void TouchOneFinger();
    /// Pinches or pans.
    void TouchTwoFinger();
    /// Pans, and on release explodes or gathers the structures.
    void TouchFourFinger();

    static bool IsEnlarge(Vec2 oP1, Vec2 oP2, Vec2 nP1, Vec2 nP2);

    /// Allows or forbids the long press.
    void SetCursorActive(bool active) { allowOpenCursor = active; }
    void OpenOrCloseCursor();

    void awake() override;
    void late_update() override;

private:
    void turn_by(float yaw, float pitch);
    void pan_to(Vec2 screen_point);
    bool long_press_is_due() const;

    Vec2 mousePos{0};  ///< where the press began
    float timeCur = 0;
    std::array<Vec2, 4> four_finger_start_{};
};

}  // namespace tamri
