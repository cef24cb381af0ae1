// SceneModels: where the camera starts, and its glides to a label.
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/tween.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

// A fifth more than the half diagonal, so that the structures do not touch the edge of the view.
constexpr float kFitMargin = 1.2f;
constexpr float kGlideSeconds = 1;

// Walks down the tree and adds one world box for each enabled renderer that has a mesh. A child
// that is off takes its whole subtree out. The starting node's own active flag is not tested here.
void collect_shown_bounds(const Node& node, std::vector<Bounds>& found) {
    if (const auto* renderer = node.get<MeshRenderer>(); renderer && renderer->enabled() && renderer->mesh()) {
        found.push_back(renderer->world_bounds());
    }
    for (const Node* child : node.children()) {
        if (child->active()) collect_shown_bounds(*child, found);
    }
}

/// Of each renderer that shows under `root` when that is on; it is off while a scene loads.
std::vector<Bounds> shown_bounds(const Node* root) {
    std::vector<Bounds> found;
    if (root) collect_shown_bounds(*root, found);
    return found;
}

/// The steps that both framings share. Null in a scene without a rig.
Interaction* frame(Node* root, Vec3 centre, Vec3 rotation, float distance) {
    Interaction* rig = Interaction::instance;
    if (!rig) return nullptr;
    // Nothing that is still moving the camera may spoil the framing.
    stop_camera_glides();
    if (BoxControll::instance) BoxControll::instance->EndTrigger();

    rig->ResetCameraPos();
    rig->RotateOpera(rotation);
    // Zero stands for "not given": a zero centre is replaced by the mean of what shows under
    // `root`, and a zero distance by the one that fits it into the view. A pose that really means
    // the origin is therefore recomputed too.
    if (centre == Vec3(0)) centre = SceneModels::initGmPos(root);
    if (distance == 0) distance = SceneModels::calculateFitDis(root);
    rig->distance = rig->fix_dis = distance;
    // The zoom-out limit follows the framing: a distance of 10 allows up to 19.5.
    Interaction::maxDistance = 2 * distance - 0.5f;
    rig->SetTarget(centre, distance);
    return rig;
}

// Moves camera and pivot rotation side by side, then has the rig reread its angles once the same
// second has passed. Interaction::instance must be set, since it is used untested.
void glide_to(Vec3 camera_position, Vec3 pivot_rotation) {
    Interaction& rig = *Interaction::instance;
    tween_rotation(*rig.rotateAxis, pivot_rotation, {.seconds = kGlideSeconds});
    tween_position(rig.node(), camera_position, {.seconds = kGlideSeconds});
    rig.after(kGlideSeconds, [&rig, roll = pivot_rotation.z] { rig.reread_for_roll(roll); });
}

}  // namespace

void SceneModels::SetCamera() {
    // Without temp_tmpIe the stored pose is neither read nor applied, and the rig just takes its
    // parameters from where it stands.
    if (temp_tmpIe) {
        read_start_camera();
        SetCameraPosition(PublicClass::Transform_parent, camParentPos, camParentRot, dis);
    }
    Interaction::instance->setParamValue2();
}

void SceneModels::SetCameraPosition() {
    SetCameraPosition(PublicClass::Transform_parent, instance->camParentPos, instance->dis);
}

void SceneModels::SetCameraPosition(Node* temp_parent, Vec3 camParentPos, float dis) {
    console_line(PublicTools::Vector32Str(camParentPos, "f1") + "==================== ");
    if (Interaction* rig = frame(temp_parent, camParentPos, Vec3(0), dis)) rig->setParamValue();
}

void SceneModels::SetCameraPosition(Node* temp_parent, Vec3 camParentPos, Vec3 camParentRot, float dis) {
    console_line(PublicTools::Vector32Str(camParentRot, "f1") + "==================== ");
    if (Interaction* rig = frame(temp_parent, camParentPos, camParentRot, dis)) rig->setParamValue2();
}

void SceneModels::SetCameraPosition(Node*, Vec3 camPos, Vec3 camParentPos, Vec3 camParentRot) {
    // The pivot jumps to its place at once and only the rest glides. SetSignPosition differs in
    // that its pivot glides as well.
    Interaction::instance->rotateAxis->set_position(camParentPos);
    glide_to(camPos, camParentRot);
}

void SceneModels::SetSignPosition(Node*, Vec3 camPos, Vec3 camParentPos, Vec3 camParentRot) {
    DebugLog::DebugLogInfo(fmt::to_string(camPos.z));
    tween_position(*Interaction::instance->rotateAxis, camParentPos, {.seconds = kGlideSeconds});
    glide_to(camPos, camParentRot);
}

// The plain mean of the box centres, whatever their sizes: boxes centred at x 0, 0 and 6 give 2.
// If nothing shows under `parent`, the structures in scope are measured instead, and with none of
// those either the result is zero.
Vec3 SceneModels::initGmPos(Node* parent) {
    auto boxes = shown_bounds(parent);
    if (boxes.empty() && instance) {
        for (const Model* model : instance->Get_scope_models()) collect_shown_bounds(model->node(), boxes);
    }
    Vec3 sum(0);
    for (const Bounds& box : boxes) sum += box.centre();
    return boxes.empty() ? sum : sum / static_cast<float>(boxes.size());
}

float SceneModels::calculateFitDis(Node* obj) {
    if (!obj) return 0;
    Bounds all;
    // The node's own position goes in first, so the box holds a point even when nothing shows.
    all.add(obj->position());
    for (const Bounds& box : shown_bounds(obj)) all.add(box);
    // From the centre of the box to its corner, which is the radius of a sphere round it. The fit
    // therefore does not depend on the side from which the box is seen.
    return GetCorners(glm::distance(all.max, all.centre()), kFitMargin);
}

float SceneModels::GetCorners(float length, float param) {
    // Half the angle, because `length` is measured from the middle of the view. With a field of
    // view of 60 degrees, a length of 5 and a margin of 1.2 this gives 6 / 0.577, about 10.4.
    return length * param / std::tan(glm::radians(Interaction::instance->camera().field_of_view / 2));
}

}  // namespace tamri
