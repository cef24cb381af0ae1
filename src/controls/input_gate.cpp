/*
 * Runs the camera's automatic spin in each frame, decides whether input may move the camera, and
 * passes it to the `TouchCtrl` method that fits the number of fingers. A second path serves
 * two-finger gestures: entering one turns multisampling off and, at a low frame rate with many
 * structures, hides heavy groups; leaving it undoes both. The camera's `allow_multisampling`
 * doubles as the mark that such a gesture is under way, which lets `update` end one whose end was
 * missed.
 */
#include "controls/input_gate.hpp"

#include "controls/pen.hpp"
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/gestures.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

/// The groups that a slow device hides during a gesture, and the frame rate below which each goes.
constexpr float kSlowFps = 8;
// At 6 frames a second three of the groups go and "神经" stays; at 4 it goes too.
constexpr std::pair<const char*, float> kHeavyGroups[] = {
    {"淋巴", kSlowFps}, {"神经", 5}, {"静脉", kSlowFps}, {"动脉", kSlowFps}};

bool in_split_mode() {
    return SceneModels::instance && SceneModels::instance->Split_mode();
}

}  // namespace

bool lesson_holds_input() {
    return scenes().active() == "LumeoPlayer" && PPTGlobal::PPTEnv != PPTEnvironment::PPTPlayer &&
           PPTGlobal::pptStatus != PPTStatus::pause;
}

void XT_MouseFollowRotation::awake() {
    touchCtrl = find_component<TouchCtrl>("TouchCtrl");
    presets_ = node().get<CameraPresets>();
    instance = this;
    ChangeState();
}

void XT_MouseFollowRotation::start() {
    if (dramline::instance) listen(dramline::instance->DontRoate, [this] { DontRotate(); });
}

void XT_MouseFollowRotation::update() {
    presets().spin(frame_clock().delta);
    // The gestures do not see every end: more fingers may have joined, or the first may have left the view.
    if (!camera().allow_multisampling && input().touches().empty()) leave_special_two_finger_state();
    // A press stops the spin before the next line tests it, so the same press already reaches the
    // gestures. While the distance slider is held, the spin goes on and no input is passed.
    if (input().button_held(0) && !disCon) presets().is_360 = presets().isAutoRotation = false;
    if (!presets().isAutoRotation && !disCon && !lesson_holds_input() && may_drive_camera()) pass_input_on();
}

// The presenter's signal is sent before any of the refusals, so it also reports presses that fell
// outside the model view.
bool XT_MouseFollowRotation::may_drive_camera() {
    const bool inside = isInUiRect();
    if (PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer && (input().button_pressed(0) || !input().touches().empty())) {
        guarded("the presenter's model page", [&] { pressed_in_presenter(inside); });
    }
    if (!inside || XT_AllButton::isPrintMode) return false;
    if (PublicClass::currentModle == ModleChoose::MainModel && (!SceneModels::instance || in_split_mode()))
        return false;
    return !input().over_interface();
}

void XT_MouseFollowRotation::pass_input_on() {
    // No finger means a mouse, whose drag and wheel are both offered. Three fingers count as two,
    // and more than four as four.
    const std::size_t fingers = input().touches().size();
    if (fingers == 0) {
        touchCtrl->MouseDrag();
        touchCtrl->MouseRollWheel();
    } else if (fingers == 1) {
        touchCtrl->TouchOneFinger();
    } else if (fingers < 4) {
        touchCtrl->TouchTwoFinger();
    } else {
        touchCtrl->TouchFourFinger();
    }
}

bool XT_MouseFollowRotation::isInUiRect() const {
    if (!uicam) return true;
    // The viewport is in shares of the screen: a left edge of 0.25 on a screen 1920 wide lies at
    // 480. A pointer exactly on an edge is outside.
    const Vec2 low = uicam->viewport.min() * screen().size(), high = uicam->viewport.max() * screen().size();
    const Vec2 pointer = input().pointer();
    return pointer.x > low.x && pointer.x < high.x && pointer.y > low.y && pointer.y < high.y;
}

void XT_MouseFollowRotation::DontRotate() {
    IsRotate = false;
    DebugLog::DebugLogInfo("rotatestate False");
}

void XT_MouseFollowRotation::ChangeState() {
    PublicClass::currentState = RunState::Playing;
}

// The slow device's way through a gesture

void XT_MouseFollowRotation::enter_special_two_finger_state() {
    const int structures = SceneModels::instance ? SceneModels::instance->scope_model_numbers() : 0;
    const float fps = ShowFPS::f_Fps;
    tamri_log::tamri_write_log(fmt::format("enter special_two_finger_state obj num {}", structures));
    tamri_log::tamri_write_log(fmt::format("enter special_two_finger_state fps:{}", fps));
    // Done ahead of the early return below, so a fast device also draws without multisampling
    // during the gesture, and `update` can recognise it.
    camera().allow_multisampling = false;

    // A rate of 0 has not been measured yet; and a second snapshot would be of the scene already thinned out.
    if (structures < PublicClass::ThresholdModelNumber || fps >= kSlowFps || fps <= 0 || isHideMode) return;
    tamri_log::tamri_write_log("关闭淋巴系统");
    isHideMode = true;
    lightening();
    for (const auto& [group, below_fps] : kHeavyGroups) {
        if (fps < below_fps) SceneModels::instance->SendHideMessage(group);
    }
}

void XT_MouseFollowRotation::leave_special_two_finger_state() {
    camera().allow_multisampling = true;
    // Reads and clears the flag in one step, so `lightening_over` is sent only if groups were
    // hidden, and once, even if both the gesture and `update` report the end.
    if (!std::exchange(isHideMode, false)) return;
    lightening_over();
    tamri_log::tamri_write_log("leave special_two_finger_state obj num True");
}

// Poses

void XT_MouseFollowRotation::Reset() {
    DebugLog::DebugLogInfo(in_split_mode() ? "________True" : "________False");
    if (!SceneModels::instance || in_split_mode()) return;
    if (SceneModels::instance->Multi_Selection() && XT_TouchContorl::Instance) {
        show_if_present(XT_TouchContorl::Instance->expPanel, true);
    }
    SceneModels::SetCameraPosition();
    // The slider's value is the camera's local z, so it has to be read after the camera has been
    // put in place.
    if (distanceControl) distanceControl->set_value_quietly(node().local_position().z);
}

void XT_MouseFollowRotation::moveCam(Vec3 last, Vec3 now) {
    // Half the height seen at distance 1. With a field of view of 60 degrees it is 0.577, so
    // points 1 apart, an orthographic size of 5 and a slider at 10 give a shift of 1 / 5 * 10 *
    // 0.577 = 1.15.
    const float half_height = std::tan(glm::radians(camera().field_of_view / 2));
    node().translate((last - now) / uicam->orthographic_size * distanceControl->value() * half_height);
}

bool XT_MouseFollowRotation::IsEnlarge(Vec2 oP1, Vec2 oP2, Vec2 nP1, Vec2 nP2) {
    return TouchCtrl::IsEnlarge(oP1, oP2, nP1, nP2);
}

}  // namespace tamri
