/*
 * Turns, pans and zooms the main camera around a pivot node, and builds the nodes that this needs.
 * The pose exists twice, in the fields and in the node transforms. RotateOpera and
 * zoom_within_limits write both, whereas ZoomOpera, TranslateOpera and Reset move just the camera,
 * and the setParamValue forms copy what they read from the nodes back into the fields. In
 * development, update also lets keys nudge the pivot and write the present pose to the row of the
 * current content.
 */
#include "viewer/orbit_rig.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "engine/base/per_run.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/theme.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/gestures.hpp"

namespace tamri {

float Interaction::minDistance = 0.5f;
float Interaction::maxDistance = 15;
float Interaction::AnimationRotateY = 1;

namespace {

const PerRun kLimits{Interaction::minDistance, Interaction::maxDistance, Interaction::AnimationRotateY};

/// Narrow, so that the body is seen almost without perspective, as in an atlas.
constexpr float kFieldOfView = 10;
constexpr float kFirstDistance = 12;
constexpr int kInterfaceLayer = 5;
constexpr float kGlideSeconds = 0.5f;
constexpr float kNudge = 0.005f;

// One decimal is all that reaches the content row as well as the log: a pivot at 0.04 is stored as
// 0.0, and it takes some twenty nudges of kNudge to make one step of the stored text.
std::string vector_text(Vec3 v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

std::string authoring_prefix() {
    return PublicClass::app->app_id + "----***-----";
}

}  // namespace

void Interaction::awake() {
    instance = this;
    if (!rotateAxis) rotateAxis = find_node("CameraBack");
    if (!orthCamera) orthCamera = find_component<Camera>("UICamera");
}

void Interaction::RotateOpera(float rotateX, float rotateY) {
    x = rotateX;
    y = rotateY;
    // The field y is pitch with its sign turned: x = 30 and y = 10 give the pivot the angles (-10,
    // 30, 0). The roll becomes 0, whatever z holds.
    rotateAxis->set_euler({-y, x, 0});
}

void Interaction::RotateOpera(Vec3 vt) {
    rotateAxis->set_euler(vt);
    y = -rotateAxis->euler().x;
    x = rotateAxis->euler().y;
}

void Interaction::ZoomOpera(float new_distance) {
    TranslateOpera({Vec2(node().local_position()), new_distance});
}

// With the limits 0.5 and 15, a request for 20 gives 15. With a far limit of 0.3 the near one
// wins, and every request gives 0.5.
void Interaction::zoom_within_limits(float new_distance) {
    // Not std::clamp: the framing of an empty scene puts the far limit below the near one.
    distance = std::max(std::min(new_distance, maxDistance), minDistance);
    ZoomOpera(distance);
}

void Interaction::TranslateOpera(Vec3 lastPos, Vec3 nowPos) {
    // A drag is scaled by the height seen at the pivot: at z = 12 half of it is 12 * tan(5°) =
    // 1.05, so points one orthographic_size apart move the camera 1.05 units. The node's z is used
    // because ZoomOpera can leave the field distance behind.
    const float half_height = std::tan(glm::radians(camera().field_of_view / 2)) * node().local_position().z;
    node().translate((lastPos - nowPos) / orthCamera->orthographic_size * half_height);
}

void Interaction::TranslateOpera(Vec3 target) {
    node().set_local_position(target);
}

void Interaction::ResetCameraPos() {
    Reset(node().local_position().z);
}

void Interaction::Reset(float new_distance) {
    TranslateOpera({0, 0, new_distance});
}

void Interaction::SetTarget(const Node& go) {
    // The pivot glides, but the camera takes the distance field at once; the pan is kept.
    tween_position(*rotateAxis, go.position(), {.seconds = kGlideSeconds});
    ZoomOpera(distance);
}

void Interaction::SetTarget(Vec3 position, float dis) {
    rotateAxis->set_position(position);
    ZoomOpera(dis);
}

void Interaction::setParamValue() {
    console_line("set params value");
    x = rotateAxis->euler().y;
    y = rotateAxis->euler().x;
    DebugLog::DebugLogInfo(fmt::format("{}       {}", x, y));
}

void Interaction::setParamValue2() {
    console_line("set params value");
    const Vec3 angles = rotateAxis->euler();
    x = angles.y;
    y = -angles.x;
    distance = node().local_position().z;
    DebugLog::DebugLogInfo(fmt::format("{} {}       {}", vector_text(angles), x, y));
}

void Interaction::setParamValue3() {
    console_line("set params value");
    // RotateOpera writes no roll, so being upside down has to be put as a pitch beyond 90: the
    // angles (10, 200, 180) give x = 20 and y = -170, which RotateOpera applies as (170, 20, 0).
    x = rotateAxis->local_euler().y - 180;
    y = rotateAxis->local_euler().x - 180;
    z = rotateAxis->euler().z;
    distance = node().local_position().z;
    DebugLog::DebugLogInfo(fmt::format("{}       {}                   {}", x, y, z));
}

void Interaction::reread_for_roll(float roll) {
    std::abs(signed_angle(roll)) < 90 ? setParamValue2() : setParamValue3();
}

// Keys with which the author of a content sets its start pose

void Interaction::update() {
    // The check for app covers the helpers below, which dereference it without asking.
    if (!settings().development || !PublicClass::app) return;
    if (input().key_pressed(Key::R)) store_pose_in_content_row();
    if (input().key_held(Key::LeftShift)) nudge_pivot();
    if (input().key_pressed(Key::F1)) {
        const std::string angles = vector_text(rotateAxis->local_euler());
        console_line(angles);
        tamri_log::tamri_write_log(fmt::format("{}{} z :{}", authoring_prefix(), angles, node().local_position().z));
    }
}

void Interaction::store_pose_in_content_row() const {
    const std::string camera_position = vector_text(node().local_position());
    const std::string pivot_position = vector_text(rotateAxis->local_position());
    const std::string pivot_angles = vector_text(rotateAxis->euler());
    DebugLog::DebugLogInfo("r已被按下");
    DebugLog::DebugLogInfo(authoring_prefix() + camera_position + " " + pivot_position + pivot_angles + " ");
    DebugLog::DebugLogInfo("记录摄像机数据成功");

    auto rows = open_table<GetStructList>();
    auto row = rows.find(PublicClass::app->app_id);
    if (!row) return;
    row->camPos = camera_position;
    row->camParentPos = pivot_position;
    row->camParentRot = pivot_angles;
    rows.Update(*row);
}

void Interaction::nudge_pivot() {
    static constexpr std::pair<Key, Vec3> kDirections[] = {
        {Key::Up, {0, 0, -1}}, {Key::Down, {0, 0, 1}}, {Key::Left, {0, 1, 0}}, {Key::Right, {0, -1, 0}}};
    for (const auto& [key, direction] : kDirections) {
        if (input().key_held(key)) rotateAxis->set_local_position(rotateAxis->local_position() + direction * kNudge);
    }
}

Interaction& build_orbit_rig() {
    const WakeLater wake_later;
    Node& pivot = make_node("CameraBack");
    Node& eye = pivot.add_child("Main Camera");
    eye.set_tag(Camera::kMainTag);
    eye.set_local_position({0, 0, kFirstDistance});
    eye.set_local_euler({0, 180, 0});
    auto& camera = eye.add<Camera>();
    camera.field_of_view = kFieldOfView;
    camera.backdrop = ui::theme::kBackdrop;

    // It only converts points, and draws nothing.
    auto& flat = make_node("UICamera").add<Camera>();
    flat.orthographic = true;
    flat.layers = layer_bit(kInterfaceLayer);
    flat.set_enabled(false);

    auto& rig = eye.add<Interaction>();
    rig.rotateAxis = pivot;
    rig.orthCamera = flat;
    // Has to agree with the eye's z set above: SetTarget(go) zooms to the field, which would
    // otherwise be 0 and put the camera in the pivot.
    rig.distance = rig.fix_dis = kFirstDistance;
    eye.add<CameraPresets>().pivot = pivot;
    make_node("TouchCtrl").add<TouchCtrl>().touchOper = rig;
    return rig;
}

}  // namespace tamri
