/*
 * Moves the camera by writing or tweening two nodes: the pivot, which turns, and the camera's own
 * node, whose local position holds pan and distance. Immediate poses are written straight to the
 * nodes, and longer moves run as tweens. Turns to a label, a side or a preset end by handing the
 * pivot's final angles to the orbit rig, through setR or StopRotation, so that rig and pivot agree
 * before the next drag.
 */
#include "viewer/camera_presets.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/tween.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr float kTurnSeconds = 1, kQuickTurnSeconds = 0.5f, kMoveSeconds = 1.5f;

void glide_locally(Node& node, Vec3 target) {
    tween_position(node, target, {.seconds = kMoveSeconds, .ease = Ease::Linear, .local = true});
}

// Without a SceneModels nothing counts as split, so the spin may still be switched.
bool in_split_mode() {
    return SceneModels::instance && SceneModels::instance->Split_mode();
}

}  // namespace

void CameraPresets::awake() {
    instance = this;
}

void CameraPresets::spin(float seconds) {
    if (!is_360) return;
    Interaction& rig = *Interaction::instance;
    // The step scales with the frame time: at 30 degrees a second, a frame of 0.02 s adds 0.6
    // degrees, and a full turn takes 12 s.
    rig.x += seconds * moveSpeed;
    rig.RotateOpera();
}

void CameraPresets::To_360() {
    // While split, switching off is refused as well; Reset360 has no such condition.
    if (!in_split_mode()) is_360 = !is_360;
}

// Poses that are taken at once

void CameraPresets::changeCamera(const std::string& json) {
    console_line(json);
    if (const auto pose = read_camera_pose(json)) apply_camera_pose(*pose);
}

void CameraPresets::ResetDBCamera() {
    console_line(PublicClass::app->app_id);
    const auto row = open_table<GetStructList>().Select().where("nounNo", PublicClass::app->app_id).first();
    if (!row) return;
    console_line(row->nounName);
    const Vec3 rotation = PublicTools::Str2Vector3(row->camParentRot);
    pivot->set_local_position(PublicTools::Str2Vector3(row->camParentPos));
    pivot->set_euler(rotation);
    // Only the stored distance is used: a camPos of (3, 5, 20) puts the camera at (0, 0, 20),
    // without pan.
    node().set_local_position({0, 0, PublicTools::Str2Vector3(row->camPos).z});
    Interaction::instance->reread_for_roll(rotation.z);
}

void CameraPresets::SetTarget(Vec3 position, float new_distance) {
    pivot->set_position(position);
    node().set_local_position({0, 0, new_distance});
}

// The third argument is ignored; the distance in use is kept instead.
void CameraPresets::SetCameraBack(float px, float py, float) {
    node().set_local_position({px, py, pan_and_distance().z});
}

// Moves that take time

void CameraPresets::SetTarget(Node& target) {
    // Only the pivot glides. The pan is dropped at once by the call below.
    tween_position(*pivot, target.position(), {.seconds = kMoveSeconds});
    SetCameraBack(0, 0);  // the distance to keep is the one on the screen
}

void CameraPresets::SetCameraDistance(float new_distance) {
    const Vec3 pan = pan_and_distance();
    glide_locally(node(), {pan.x, pan.y, new_distance});
}

void CameraPresets::SetCameraBackRotation(float rx, float ry, float rz) {
    tween_rotation(*pivot, {rx, ry, rz}, {.seconds = kTurnSeconds});
}

void CameraPresets::SetCameraParams(float px, float py, float new_distance, float rx, float ry, float ex, float ey,
                                    float ez) {
    console_line(fmt::format("设定书签摄像机参数：{} {} {} {} {} {} {} {}", px, py, new_distance, rx, ry, ex, ey, ez));
    // The three tweens run side by side: the turn ends after 1 s, the two glides after 1.5 s.
    SetCameraBackRotation(rx, ry, 0);
    glide_locally(node(), {px, py, new_distance});
    glide_locally(*pivot, {ex, ey, ez});
}

void CameraPresets::ResetCamera() {
    glide_locally(node(), {0, 0, pan_and_distance().z});
}

void CameraPresets::SetSignRotation(const Node& label, std::function<void()> done) {
    isAutoRotation = true;
    DebugLog::DebugLogInfo("旋转期间禁止点击");
    tween_rotation(*pivot, {label.euler().x, label.euler().y, 0}, {.seconds = kTurnSeconds, .ease = Ease::Linear});
    // The delay must equal the length of the turn, or the angles would be read from a pivot that
    // is still moving. The rig is updated before done runs, so the callback finds both in
    // agreement.
    after(kTurnSeconds, [this, done = std::move(done)] {
        const Vec3 turned = pivot->euler();
        pivot->set_euler({turned.x, turned.y, 0});
        setR();  // or the next drag would jump back to where the turn began
        done();
        DebugLog::DebugLogInfo("开启下一次点击");
    });
}

void CameraPresets::FtoLtoBtoR() {
    // The angles are absolute: successive calls turn to 0, 90, 180 and 270 degrees, then to 0
    // again.
    turn_to_side({0, 90.f * rotateCount, 0});
    rotateCount = (rotateCount + 1) % 4;
}

void CameraPresets::TorD() {
    // isD starts false, so the first call turns to -90 and the second to 90.
    turn_to_side({isD ? 90 : -90, 0, 0});
    isD = !isD;
}

void CameraPresets::turn_to_side(Vec3 degrees) {
    tween_rotation(*pivot, degrees, {.seconds = kTurnSeconds});
    after(kTurnSeconds, [this] { setR(); });
}

void CameraPresets::Rot_X() {
    // The counter runs from 1 to 4, which gives 90, 180, 270 and, as 4 % 4 is 0, 0 degrees.
    turn_by_preset({0, 90.f * (coutX % 4), 0});
    coutX = coutX % 4 + 1;
}

void CameraPresets::Rot_Y() {
    turn_by_preset(coutY == 1 ? Vec3(90, 0, 0) : Vec3(-90, 0, 180));
    coutY = coutY % 2 + 1;
}

void CameraPresets::turn_by_preset(Vec3 degrees) {
    isAutoRotation = true;
    // The handle is tested because the component may be gone when the tween ends.
    tween_rotation(*pivot, degrees, {.seconds = kQuickTurnSeconds, .local = true, .done = [self = Handle(this)] {
                                         if (self) self->StopRotation();
                                     }});
}

void CameraPresets::StopRotation() {
    Interaction::instance->x = pivot->euler().y;
    // The rig counts pitch with the opposite sign: a pivot pitched to 90 is stored as y = -90.
    Interaction::instance->y = -pivot->euler().x;
    isAutoRotation = false;
}

void CameraPresets::setR() {
    Interaction::instance->reread_for_roll(signed_angle(pivot->euler().z));
}

// The view's extent

std::array<Vec3, 4> CameraPresets::GetCorners(float d) const {
    // Half the angle of view spans half the height: 60 degrees at distance 10 give tan(30°) * 10,
    // about 5.8, and an aspect of 2 makes the half width about 11.5.
    const float half_height = std::tan(glm::radians(camera().field_of_view / 2)) * d;
    const Vec3 centre = node().position() + node().forward() * d;
    const Vec3 up = node().up() * half_height;
    const Vec3 right = node().right() * half_height * camera().aspect();
    return {centre - right + up, centre + right + up, centre - right - up, centre + right - up};
}

float CameraPresets::GetCameraWindowLength() const {
    const auto corners = GetCorners(pan_and_distance().z);
    return (corners[0].y - corners[2].y) / 2;
}

}  // namespace tamri
