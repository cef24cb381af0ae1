/*
 * Turns the state of touches and mouse into turns, pans and zooms of the rig in `touchOper`. The
 * handlers read the input anew when called; what must last between frames is in mousePos, timeCur,
 * four_finger_start_ and the rig's lastTransPos. Dragging ends in turn_by or pan_to, pinch and
 * wheel in zoom_within_limits. late_update drops the pan's anchor once no pan can be under way.
 * While isCurMode is set, the finger handlers leave the view alone.
 */
#include "viewer/gestures.hpp"

#include <algorithm>

#include "controls/input_gate.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "engine/base/per_run.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/clock.hpp"
#include "frame/content_kinds.hpp"
#include "viewer/cursor.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {

bool TouchCtrl::isCurMode = false;

namespace {

const PerRun kCursorMode{TouchCtrl::isCurMode};

/// The distance at which the mouse turns the view at its plain speed; from further away it turns faster.
constexpr float kPlainSpeedDistance = 12;
/// In pixels.
constexpr float kLongPressDrift = 3;

bool began(const Touch& touch) {
    return touch.phase == TouchPhase::Began;
}
bool moved(const Touch& touch) {
    return touch.phase == TouchPhase::Moved;
}

// Adds the gaps within the pairs 0-1 and 2-3, in the order of the touch list. The gap between the
// pairs does not count.
float spread_of(const std::array<Vec2, 4>& fingers) {
    return glm::distance(fingers[0], fingers[1]) + glm::distance(fingers[2], fingers[3]);
}

/// Null where two fingers do not make a slow device draw less.
XT_MouseFollowRotation* lightening_gate() {
    return PublicClass::kind_is("animation") ? nullptr : XT_MouseFollowRotation::instance.get();
}

}  // namespace

void TouchCtrl::awake() {
    instance = this;
    // The flag is static and would otherwise outlast the scene that set it.
    isCurMode = false;
    if (!touchOper && Camera::main()) touchOper = Camera::main()->node().get<Interaction>();
    if (cursor) cursor->set_active(false);
}

/// The caller does not pass every frame on (a finger may lift over a button), so the end of a pan is watched here.
void TouchCtrl::late_update() {
    const auto& touches = input().touches();
    // A finger that lands or lifts also ends the pan, because it can change which touches come
    // first, and the midpoint would jump.
    const bool same_fingers = std::ranges::none_of(touches, [](const Touch& t) { return began(t) || t.over(); });
    const bool may_be_panning = touches.empty() ? input().button_held(1) : touches.size() > 1 && same_fingers;
    if (touchOper && !may_be_panning) touchOper->lastTransPos.reset();
}

void TouchCtrl::turn_by(float yaw, float pitch) {
    // `x` and `y` are the rig's present angles, so both arguments are changes. AnimationRotateY
    // scales the pitch alone.
    touchOper->isRotate = true;
    touchOper->RotateOpera(touchOper->x + yaw, touchOper->y - pitch * Interaction::AnimationRotateY);
}

void TouchCtrl::pan_to(Vec2 screen_point) {
    const Vec3 point = touchOper->orthCamera->screen_to_world({screen_point, 0});
    // The first call after a reset only stores its point; later ones move from the stored point to
    // the new one. Calls at A, B and C thus move nothing, then A to B, then B to C. An anchor left
    // over from an earlier pan would make the view leap.
    const auto anchor = std::exchange(touchOper->lastTransPos, point);
    if (anchor && *anchor != point) touchOper->TranslateOpera(*anchor, point);
}

void TouchCtrl::MouseDrag() {
    const bool left = input().button_held(0);
    const bool right = input().button_held(1);
    const bool presenter = PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer;  // there, a pan takes both buttons
    if (input().button_pressed(0)) mousePos = input().pointer();

    if (!left || (presenter && right)) {
        timeCur = 0;
        touchOper->isRotate = false;
    } else if (!isCurMode && !input().button_pressed(0)) {  // how the pointer got to the press is no drag
        // At distance 24 the factor is 2, at 6 it is a half.
        const Vec2 turn = input().mouse_axes() * touchOper->distance / kPlainSpeedDistance;
        turn_by(turn.x * Interaction::rotateSpeedX, turn.y);
    }

    // Outside PPTPlayer, both buttons together turn and pan in the same frame. Inside it the test
    // above has already ruled out the turn.
    if (right && (left || !presenter)) {
        pan_to(input().pointer());
    } else {
        touchOper->lastTransPos.reset();
    }
}

void TouchCtrl::MouseRollWheel() {
    const float wheel = input().wheel_axis();
    if (wheel == 0) return;
    const bool motion = PublicClass::currentModle == ModleChoose::AniModel;
    // In AniModel a notch is a share of the distance: a wheel value of 0.1 at distance 20 moves by
    // 2. Elsewhere it has the same size at any distance. A positive value comes closer.
    const float step = motion ? touchOper->distance : Interaction::distanceSpeed;
    touchOper->zoom_within_limits(touchOper->distance - wheel * step);
}

// The drift is measured straight from the point of the press, so a finger that wandered off and
// came back still counts as resting. timeCur must already include the present frame.
bool TouchCtrl::long_press_is_due() const {
    const bool offered = PublicClass::app && is_model_kind(PublicClass::app->app_type);
    return offered && cursor && allowOpenCursor && !isCurMode && timeCur >= Interaction::timeCurMode &&
           glm::distance(input().pointer(), mousePos) < kLongPressDrift;
}

void TouchCtrl::TouchOneFinger() {
    if (input().touches().size() != 1) return;
    const Touch& touch = input().touches().front();
    if (began(touch)) {
        mousePos = touch.position;
        timeCur = 0;
    }
    timeCur += frame_clock().delta;
    if (touch.over()) {
        timeCur = 0;
        touchOper->isRotate = false;
    } else if (long_press_is_due()) {
        // Set first of all, it keeps the next frames from opening the cursor again and the same
        // finger from turning the view.
        isCurMode = true;
        cursor->require<CursorMode>().PlayByLongClick();
    } else if (moved(touch) && !isCurMode) {
        turn_by(touch.delta.x, touch.delta.y * Interaction::rotateTouchY);
    }
}

void TouchCtrl::TouchTwoFinger() {
    // Three or more fingers pass as well, and the first two in the list then decide.
    if (input().touches().size() < 2 || isCurMode) return;
    const Touch& first = input().touches()[0];
    const Touch& second = input().touches()[1];
    XT_MouseFollowRotation* gate = lightening_gate();

    if (first.over() || second.over()) {
        touchOper->lastTransPos.reset();
        if (gate) gate->leave_special_two_finger_state();
    } else if (began(first) && began(second)) {
        if (gate) gate->enter_special_two_finger_state();
    } else if (moved(first) && moved(second)) {
        // The sign of the dot product tells pan from pinch: moves of (3,0) and (2,1) give 6 and
        // pan, (3,0) and (-2,0) give -6 and zoom. A right angle gives 0 and pans.
        if (glm::dot(first.delta, second.delta) >= 0) return pan_to((first.position + second.position) / 2.f);
        const bool spreading =
            IsEnlarge(first.position - first.delta, second.position - second.delta, first.position, second.position);
        // The step depends on the distance and not on how fast the fingers move; their spread only
        // gives its direction.
        const float step = touchOper->distance * Interaction::distanceSpeedTouch;
        touchOper->zoom_within_limits(touchOper->distance + (spreading ? -step : step));
    }
}

void TouchCtrl::TouchFourFinger() {
    if (input().touches().size() < 4 || isCurMode) return;
    const std::span<const Touch, 4> fingers(input().touches().data(), 4);
    std::array<Vec2, 4> now;
    std::ranges::transform(fingers, now.begin(), &Touch::position);

    // Any finger that lands starts the measurement afresh, so the spread at release is compared
    // with one of the same set of fingers.
    if (std::ranges::any_of(fingers, began)) four_finger_start_ = now;
    if (std::ranges::none_of(fingers, &Touch::over)) return pan_to((now[0] + now[1]) / 2.f);
    if (!boom::instance) return;
    // True if the fingers ended wider apart than they started; an equal spread counts as closing.
    boom::instance->Switch(spread_of(now) > spread_of(four_finger_start_));
}

bool TouchCtrl::IsEnlarge(Vec2 oP1, Vec2 oP2, Vec2 nP1, Vec2 nP2) {
    return glm::distance(nP1, nP2) > glm::distance(oP1, oP2);
}

void TouchCtrl::OpenOrCloseCursor() {
    // Needs `cursor`, which is not tested here as it is for the long press.
    auto& mode = cursor->require<CursorMode>();
    mode.enable_play ? mode.CloseCursor() : mode.PlayByButton();
}

}  // namespace tamri
