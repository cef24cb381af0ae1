/*
 * Puts one bone with landmark markers in the body's place and later brings the body back. A
 * request closes a view that is still open, hides the viewer, keeps the camera pose and loads the
 * model in a task. Once that is there, the markers are listed in `qiu`, joined to their table rows
 * by name, and announced first to listeners and then to the host. Selecting a landmark afterwards
 * needs only the names in `qiu`. The kept pose also tells the closing step that there is something
 * to close.
 */
#include "modules/landmarks/bone_landmarks.hpp"

#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/repository.hpp"
#include "frame/archive_loading.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

constexpr const char* kMarkerArchive = "MarkBone/markmodel";

// Clears the pivot's offset and the rig's sideways and upward shift, but keeps its z. Glides are
// stopped first, as one still running could move the camera on from here.
void look_at_origin() {
    Interaction& rig = *Interaction::instance;
    stop_camera_glides();
    rig.rotateAxis->set_local_position(Vec3(0));
    rig.node().set_local_position({0, 0, rig.node().local_position().z});
}

}  // namespace

void NewBone::initmark(const std::string& data) {
    if (boneLeftUI->active()) CloseBoneMarkers();
    initmessage = from_json_text<Request>(data);
    opening();
    show_if_present(searchBtn, false);
    ShowBoneMarkers(initmessage.mark_noun_no);
}

// The pose is kept before look_at_origin() moves the camera. With an unknown number the panel
// stays open without a bone, and CloseBoneMarkers() still leads back.
void NewBone::ShowBoneMarkers(const std::string& mark_noun_no) {
    show_viewer(false);
    boneLeftUI->set_active(true);
    XT_TouchContorl::Instance->isBone = false;
    saveCamera();
    mark = open_table<MarkNoun>().find(mark_noun_no);
    look_at_origin();
    if (!mark) return console_warning("there is no set of landmarks " + mark_noun_no);
    run([this]() -> Task<> {
        const auto model = co_await load_optional_model(PublicClass::filePath + kMarkerArchive, mark->nail_model_name);
        if (model) setAB(*model);
    });
}

void NewBone::saveCamera() {
    Oldcamera_Params = current_camera_pose();
}

void NewBone::setAB(const NodeTemplate& model) {
    if (model.children.empty()) return console_warning("the marker model " + model.name + " has no bone");
    dingzi = instantiate(model);
    centre_model();
    // Cuts each name at its first space, so "12 (1)" becomes "12"; a name without a space stays
    // whole. This has to come before initshuju(), which finds markers by name.
    for (Node* part : dingzi->tree(Inactive::Include)) part->set_name(part->name().substr(0, part->name().find(' ')));
    // All children are taken and the last, the bone, is dropped again. The check for children
    // above ensures that there is one to drop.
    for (Node* marker : dingzi->children()) qiu.emplace_back(marker);
    qiu.pop_back();
    console_line(fmt::to_string(qiu.size()));
    initshuju();
    model_changed();

    if (initmessage.nail_no) SeletQiu(*initmessage.nail_no, initmessage.nail_camera_params);
    VornMessageManager::SendMessageToRN("boneLoadSuccess", nullptr, "");
    console_line("boneLoadSuccess");
}

// Moves the root by minus the bone's position or, if the bone has parts, by minus the mean of
// theirs. Parts at x = 2 and x = 4 add up to 6, so the root goes to x = -3.
void NewBone::centre_model() {
    const Node& bone = dingzi->child(dingzi->child_count() - 1);
    if (bone.child_count() == 0) return dingzi->set_position(-bone.position());

    Vec3 sum(0);
    for (const Node* part : bone.children()) sum += part->position();
    tGO = make_node("tGO");
    tGO->set_position(-sum / static_cast<float>(bone.child_count()));
    dingzi->set_position(tGO->position());
}

// A row whose number no marker bears is skipped. If two rows share a number, the later one
// replaces the earlier.
void NewBone::initshuju() {
    for (Sheet2& row : read_table<Sheet2>()) {
        Node* marker = first_named(qiu, row.nail_no);
        if (marker) marker->get_or_add<markboneinfo>().row = std::move(row);
    }
}

void NewBone::selectqiuqiu(const std::string& data) {
    const auto request = from_json_text<Request>(data);
    SeletQiu(request.nail_no.value_or(""), request.nail_camera_params);
}

// A number that no marker has hides them all, and the pose is applied even so.
void NewBone::SeletQiu(const std::string& nail_no, const std::string& pose) {
    for (Node* marker : qiu) marker->set_active(marker->name() == nail_no);
    changeCamera(pose);
}

void NewBone::changeCamera(const std::string& pose) {
    console_line(pose);
    apply_pose_text(pose);
}

const Sheet2* NewBone::single_landmark() const {
    const auto is_shown = [](const Node* marker) { return marker->active_in_hierarchy(); };
    if (std::ranges::count_if(qiu, is_shown) != 1) return nullptr;
    const auto* info = (*std::ranges::find_if(qiu, is_shown))->get<markboneinfo>();
    return info ? &info->row : nullptr;
}

void NewBone::changeCamera() {
    if (const Sheet2* landmark = single_landmark()) changeCamera(landmark->camera_params);
}

void NewBone::CloseBoneMarkers() {
    if (!Oldcamera_Params) return;
    cancel_tasks();  // or a model that is still on its way would appear beside the body
    return_to_kept_pose(Oldcamera_Params);
    boneLeftUI->set_active(false);
    show_if_present(searchBtn, true);
    XT_TouchContorl::Instance->isBone = true;

    // The handles go before the nodes they point to, and listeners are told only when both are
    // gone.
    qiu.clear();
    if (tGO) tGO->destroy_now();
    if (dingzi) dingzi->destroy_now();
    model_changed();
    show_viewer(true);
}

}  // namespace tamri
