#include "controls/input_gate.hpp"

#include "controls/pen.hpp"
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "data/records/camera_pose.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/tween.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/gestures.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr float kTurnSeconds = 1, kQuickTurnSeconds = 0.5f, kMoveSeconds = 1.5f;

/// The groups that a slow device hides during a gesture, and the frame rate below which each goes.
constexpr float kSlowFps = 8;
constexpr std::pair<const char*, float> kHeavyGroups[] = {
    {"淋巴", kSlowFps}, {"神经", 5}, {"静脉", kSlowFps}, {"动脉", kSlowFps}};

void glide_locally(Node& node, Vec3 target) {
    tween_position(node, target, {.seconds = kMoveSeconds, .ease = Ease::Linear, .local = true});
}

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
    instance = this;
    ChangeState();
}

void XT_MouseFollowRotation::start() {
    if (dramline::instance) listen(dramline::instance->DontRoate, [this] { DontRotate(); });
}

void XT_MouseFollowRotation::update() {
    if (is_360) {
        Interaction& rig = *Interaction::instance;
        rig.x += frame_clock().delta * moveSpeed;
        rig.RotateOpera();
    }
    // The gestures do not see every end: more fingers may have joined, or the first may have left the view.
    if (!camera().allow_multisampling && input().touches().empty()) leave_special_two_finger_state();
    if (input().button_held(0) && !disCon) is_360 = isAutoRotation = false;
    if (!isAutoRotation && !disCon && !lesson_holds_input() && may_drive_camera()) pass_input_on();
}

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
    const Vec2 low = uicam->viewport.min() * screen().size(), high = uicam->viewport.max() * screen().size();
    const Vec2 pointer = input().pointer();
    return pointer.x > low.x && pointer.x < high.x && pointer.y > low.y && pointer.y < high.y;
}

void XT_MouseFollowRotation::To_360() {
    if (!in_split_mode()) is_360 = !is_360;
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
    if (!std::exchange(isHideMode, false)) return;
    lightening_over();
    tamri_log::tamri_write_log("leave special_two_finger_state obj num True");
}

// Poses that are taken at once

void XT_MouseFollowRotation::Reset() {
    DebugLog::DebugLogInfo(in_split_mode() ? "________True" : "________False");
    if (!SceneModels::instance || in_split_mode()) return;
    if (SceneModels::instance->Multi_Selection() && XT_TouchContorl::Instance) {
        show_if_present(XT_TouchContorl::Instance->expPanel, true);
    }
    SceneModels::SetCameraPosition();
    if (distanceControl) distanceControl->set_value_quietly(node().local_position().z);
}

void XT_MouseFollowRotation::changeCamera(const std::string& json) {
    console_line(json);
    if (const auto pose = read_camera_pose(json)) apply_camera_pose(*pose);
}

void XT_MouseFollowRotation::ResetDBCamera() {
    console_line(PublicClass::app->app_id);
    const auto row = open_table<GetStructList>().Select().where("nounNo", PublicClass::app->app_id).first();
    if (!row) return;
    console_line(row->nounName);
    const Vec3 rotation = PublicTools::Str2Vector3(row->camParentRot);
    emptyBox->set_local_position(PublicTools::Str2Vector3(row->camParentPos));
    emptyBox->set_euler(rotation);
    node().set_local_position({0, 0, PublicTools::Str2Vector3(row->camPos).z});
    Interaction::instance->reread_for_roll(rotation.z);
}

void XT_MouseFollowRotation::SetTarget(Vec3 position, float new_distance) {
    emptyBox->set_position(position);
    node().set_local_position({0, 0, new_distance});
}

void XT_MouseFollowRotation::SetCameraBack(float px, float py, float) {
    node().set_local_position({px, py, pan_and_distance().z});
}

void XT_MouseFollowRotation::moveCam(Vec3 last, Vec3 now) {
    node().translate((last - now) / uicam->orthographic_size * distanceControl->value() * half_height_at(1));
}

// Moves that take time

void XT_MouseFollowRotation::SetTarget(Node& target) {
    tween_position(*emptyBox, target.position(), {.seconds = kMoveSeconds});
    SetCameraBack(0, 0);  // the distance to keep is the one on the screen
}

void XT_MouseFollowRotation::SetCameraDistance(float new_distance) {
    const Vec3 pan = pan_and_distance();
    glide_locally(node(), {pan.x, pan.y, new_distance});
}

void XT_MouseFollowRotation::SetCameraBackRotation(float rx, float ry, float rz) {
    tween_rotation(*emptyBox, {rx, ry, rz}, {.seconds = kTurnSeconds});
}

void XT_MouseFollowRotation::SetCameraParams(float px, float py, float new_distance, float rx, float ry, float ex,
                                             float ey, float ez) {
    console_line(fmt::format("设定书签摄像机参数：{} {} {} {} {} {} {} {}", px, py, new_distance, rx, ry, ex, ey, ez));
    SetCameraBackRotation(rx, ry, 0);
    glide_locally(node(), {px, py, new_distance});
    glide_locally(*emptyBox, {ex, ey, ez});
}

void XT_MouseFollowRotation::ResetCamera() {
    glide_locally(node(), {0, 0, pan_and_distance().z});
}

void XT_MouseFollowRotation::SetSignRotation(const Node& label) {
    isAutoRotation = true;
    XT_TouchContorl::Instance->isAtlasModelRotate = true;
    DebugLog::DebugLogInfo("旋转期间禁止点击");
    tween_rotation(*emptyBox, {label.euler().x, label.euler().y, 0}, {.seconds = kTurnSeconds, .ease = Ease::Linear});
    after(kTurnSeconds, [this] {
        const Vec3 turned = emptyBox->euler();
        emptyBox->set_euler({turned.x, turned.y, 0});
        setR();  // or the next drag would jump back to where the turn began
        XT_TouchContorl::Instance->isAtlasModelRotate = false;
        DebugLog::DebugLogInfo("开启下一次点击");
    });
}

void XT_MouseFollowRotation::FtoLtoBtoR() {
    turn_to_side({0, 90.f * rotateCount, 0});
    rotateCount = (rotateCount + 1) % 4;
}

void XT_MouseFollowRotation::TorD() {
    turn_to_side({isD ? 90 : -90, 0, 0});
    isD = !isD;
}

void XT_MouseFollowRotation::turn_to_side(Vec3 degrees) {
    tween_rotation(*emptyBox, degrees, {.seconds = kTurnSeconds});
    after(kTurnSeconds, [this] { setR(); });
}

void XT_MouseFollowRotation::Rot_X() {
    turn_by_preset({0, 90.f * (coutX % 4), 0});
    coutX = coutX % 4 + 1;
}

void XT_MouseFollowRotation::Rot_Y() {
    turn_by_preset(coutY == 1 ? Vec3(90, 0, 0) : Vec3(-90, 0, 180));
    coutY = coutY % 2 + 1;
}

void XT_MouseFollowRotation::turn_by_preset(Vec3 degrees) {
    isAutoRotation = true;
    tween_rotation(*emptyBox, degrees, {.seconds = kQuickTurnSeconds, .local = true, .done = [self = Handle(this)] {
                                            if (self) self->StopRotation();
                                        }});
}

void XT_MouseFollowRotation::StopRotation() {
    Interaction::instance->x = emptyBox->euler().y;
    Interaction::instance->y = -emptyBox->euler().x;
    isAutoRotation = false;
}

void XT_MouseFollowRotation::setR() {
    Interaction::instance->reread_for_roll(signed_angle(emptyBox->euler().z));
}

// The view's extent

float XT_MouseFollowRotation::half_height_at(float d) const {
    return std::tan(glm::radians(camera().field_of_view / 2)) * d;
}

std::array<Vec3, 4> XT_MouseFollowRotation::GetCorners(float d) const {
    const Vec3 centre = node().position() + node().forward() * d;
    const Vec3 up = node().up() * half_height_at(d);
    const Vec3 right = node().right() * half_height_at(d) * camera().aspect();
    return {centre - right + up, centre + right + up, centre - right - up, centre + right - up};
}

float XT_MouseFollowRotation::GetCameraWindowLength() const {
    const auto corners = GetCorners(pan_and_distance().z);
    return (corners[0].y - corners[2].y) / 2;
}

bool XT_MouseFollowRotation::IsEnlarge(Vec2 oP1, Vec2 oP2, Vec2 nP1, Vec2 nP2) {
    return TouchCtrl::IsEnlarge(oP1, oP2, nP1, nP2);
}

}  // namespace tamri
