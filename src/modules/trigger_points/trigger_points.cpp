/*
 * Shows the trigger points of a content by switching nodes that are already in the scene. A name
 * arrives from a signal, from the app's stored entry name or from the authoring keys, and
 * SearchEvent() undoes the last point, finds the sphere, fetches its record and steps the view on
 * to the muscles. The view methods take their lists from selected(), which reads thisqiu, so a
 * method that changes thisqiu must first undo what the old record hid. by_region() parts the two
 * kinds: one has a single skin node, the other many regions that can be tapped. Nothing can be
 * chosen until initmodel() has filled qiu.
 */
#include "modules/trigger_points/trigger_points.hpp"

#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/host_text.hpp"
#include "core/settings.hpp"
#include "data/repository.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "frame/archive_loading.hpp"
#include "modules/shared_steps.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {
namespace {

constexpr const char* kSphereArchive = "chufadian/cfdmodel";
constexpr const char* kRegionsRoot = "ChuFaDian20";
constexpr const char* kRegionTag = "chufadianskin";
constexpr const char* kHasRecordTag = "Finish";
constexpr float kSphereScale = 1.1994f;

/// The steps of the four-state muscle view.
enum MuscleView { kSkin, kMuscles, kAlone, kAmongNeighbours, kMuscleViews };

bool by_region() {
    return PublicClass::kind_is("new_cfd");
}

/// The plain parts of the trunk and the limbs.
bool keeps_own_colour(const Node& region) {
    return region.name() == "QuGan" || region.name() == "SiZhi";
}

// A node that carries a Model is switched through it; the active flag serves for the rest.
void show_node(Node& node, bool shown) {
    auto* structure = node.get<Model>();
    structure ? structure->set_shown(shown) : node.set_active(shown);
}

void select_muscles(const std::string& list) {
    SceneModels* models = SceneModels::instance;
    if (!models || list.empty()) return;
    // Multiple selection must be on before the first name, because the names are chosen one after
    // another and are meant to stay chosen together.
    if (!models->Multi_Selection()) XT_AllButton::Instance->OpenMultipleModel();
    for (const std::string& name : names_in(list)) models->IsChooseModelByNameSelect(name);
}

void reset_models() {
    if (SceneModels::instance) XT_AllButton::Instance->ResetModel();
}

// If the table has no such row, the component is still there but its record is empty. Calling this
// again adds no second component, yet it reads the record anew and so drops a pose that was set
// but not stored.
void attach_record(Node& sphere) {
    sphere.get_or_add<CFDData>().triggerSubmodel =
        open_table<TriggerSubmodel>().Select().where("trigger_no", sphere.name()).first();
    sphere.get_or_add<MeshCollider>();
}

/// The host is told null for a value that the table lacks. A record reads that as the empty text, but in a query it
/// equals no text.
std::string text_for_host(const TriggerSubmodel& point) {
    const auto table = open_table<TriggerSubmodel>();
    const auto own_row = table.Select().where("trigger_no", point.trigger_no).where("trigger_id", point.trigger_id);
    Json record = to_json_value(point);
    for (const auto& field : record.items()) {
        const bool empty_text = field.value().is_string() && field.value().get_ref<const std::string&>().empty();
        // A column that holds an empty text matches this query and stays "". One that holds null
        // matches nothing, so the field becomes null. Filled texts and other types cost no query.
        if (empty_text && !own_row.where(field.key(), "").first()) field.value() = nullptr;
    }
    return json_text(record);
}

}  // namespace

void CFDControll::awake() {
    instance = this;
    listen(ChooseModel::signals.trigger_skin_wanted, [this] { initskin(); });
    // The answer says whether the spheres are loaded, not whether the point exists: an unknown
    // name still gives true. On false the name is dropped, and the sender has to ask again.
    listen(ChooseModel::signals.trigger_point_jump, [this](const std::string& name) {
        if (qiuP) ChooseEvent(name);
        return bool(qiuP);
    });
}

void CFDControll::start() {
    listen(XT_AllButton::Instance->quitting, [this] { initall(); });
    run([this]() -> Task<> {
        // Without a sphere set qiuP stays null, and the jump signal goes on answering false.
        const auto spheres = co_await load_optional_model(PublicClass::filePath + kSphereArchive,
                                                          by_region() ? "ChuFaDian_art" : "ChuFaDian_art 1");
        if (spheres) initmodel(*spheres);
    });
}

void CFDControll::update() {
    if (iscanClick && input().button_pressed(0)) tap_region();
    if (settings().development) read_authoring_keys();
}

// Loading

void CFDControll::initmodel(const NodeTemplate& spheres) {
    qiuP = instantiate(spheres);
    if (!by_region()) {
        for (ui::Button* button : {&*newmusclebut, &*searchBtn, &*tongQuBtn}) button->node().set_active(true);
    }
    for (Node* sphere : qiuP->children()) qiu.emplace_back(sphere);
    isNewCFD = true;
    XT_TouchContorl::Instance->isacuSkin = false;
    hide_spheres();
    // This comes last because it searches qiu, and because hide_spheres() would turn the chosen
    // sphere off again.
    choose_entry_point();
}

void CFDControll::initData() {
    for (Node* sphere : qiu) attach_record(*sphere);
    hide_spheres();
    choose_entry_point();
}

/// A scene that is still loading would undo the choice, and makes it itself once it runs.
void CFDControll::choose_entry_point() {
    if (by_region() || PublicClass::appstate != App_State::Running || !PublicClass::app) return;
    // The exchange empties the stored name, so a later call, such as that of initData(), does not
    // jump to the entry point a second time.
    if (const std::string name = std::exchange(PublicClass::app->signModelName, ""); !name.empty()) ChooseEvent(name);
}

// Choosing a point

void CFDControll::ChooseEvent(const std::string& name) {
    searchBtn->node().set_active(false);
    SearchEvent(name);
}

void CFDControll::SearchEvent(const std::string& name) {
    if (by_region()) {
        musclebut->node().set_active(true);
        tongQuBtn->node().set_active(true);
    }
    hide_spheres();
    reset_models();
    // Just the flag and the face go back. ShowMuscle() would also hide the hide_showsolo
    // structures, which are shown again a few lines below.
    if (std::exchange(isShowMuscle, false)) musclebut->set_face(muscleUI[0]);
    initqiu();
    initskin();
    xianshi();
    // Here selected() is still the previous point, so this and xianshi() bring back what that
    // point had hidden. Both have to run before thisqiu changes.
    show_structures(selected().hide_showsolo, true);

    Node* sphere = first_named(qiu, name);
    // After an unknown name thisqiu still holds the previous point, but its sphere is hidden, so
    // shows_point() is false.
    if (!sphere) return console_warning("there is no trigger point " + name);
    // The tag saves a query on later visits. It also keeps a pose that was set with the B key but
    // not yet stored, which a second read would overwrite.
    if (sphere->tag() != kHasRecordTag) {
        attach_record(*sphere);
        sphere->set_tag(kHasRecordTag);
    }
    auto& data = sphere->require<CFDData>();
    // A sphere without a record is still shown, but selected() is then the empty record: no
    // structure is hidden, the camera stays and the host is told nothing.
    thisqiu = data.triggerSubmodel ? &data : nullptr;
    console_line(name);

    // From 0 the loop takes two steps, to kMuscles (1) and to kAlone (2). The state can't simply
    // be set to 2, since the first step hides the skin and selects the muscles and the second just
    // hides more.
    newMuscleState = kSkin;
    while (newMuscleState != kAlone) NewShowMuscle();
    // Several spheres may share the name. The record comes from the first, but all of them are
    // shown.
    for (Node* namesake : qiu) namesake->set_active(namesake->name() == name);
    if (thisqiu) show_point(selected());
}

void CFDControll::show_point(const TriggerSubmodel& point) {
    if (!point.camera_params.empty()) console_line(point.camera_params);
    apply_pose_text(point.camera_params);
    if (!by_region()) send_event("cfd", {{"CFDMessage", ToSixteen(text_for_host(point))}});
}

// Callers need no null test: the shared empty record has empty lists, for which show_structures()
// does nothing. Otherwise the reference is to the record on the sphere itself, not to a copy.
const TriggerSubmodel& CFDControll::selected() const {
    static const TriggerSubmodel none;
    const TriggerSubmodel* record = selected_record();
    return record ? *record : none;
}

TriggerSubmodel* CFDControll::selected_record() const {
    if (!thisqiu) return nullptr;
    std::optional<TriggerSubmodel>& record = thisqiu->triggerSubmodel;
    return record ? &*record : nullptr;
}

void CFDControll::initqiu() {
    for (Node* sphere : qiu) {
        auto* renderer = sphere->get<MeshRenderer>();
        if (!renderer) continue;
        renderer->set_material(normalXiaoqiuColor);
        sphere->set_local_scale(Vec3(kSphereScale));
    }
}

void CFDControll::hide_spheres() {
    show_all(qiu, false);
}

void CFDControll::initall() {
    // ShowMuscle() reads the point's lists through selected(), so it must run before thisqiu is
    // cleared.
    if (isShowMuscle) ShowMuscle();
    thisqiu = nullptr;
    // ShowTengTongQU() is a toggle, so the flag is tested first; a plain call would turn areas
    // that are on off.
    if (by_region() && !isShowTTQ) ShowTengTongQU();
    initqiu();
    initskin();
}

void CFDControll::initCFD() {
    show_all(CFDs, false);
}

void CFDControll::SearchNewCFD(const std::string& nameS) {
    show_if_present(first_named(CFDs, nameS), true);
}

// The views of a point

void CFDControll::NewShowMuscle() {
    // The steps go round: from kAmongNeighbours, (3 + 1) % 4 gives 0, the skin.
    newMuscleState = (newMuscleState + 1) % kMuscleViews;
    newmusclebut->set_face(newmuscleUI[newMuscleState]);
    const TriggerSubmodel& point = selected();
    switch (newMuscleState) {
        case kSkin:
            return show_skin(true);
        case kMuscles:
            show_skin(false);
            select_muscles(point.height_muscle);
            return show_structures(point.hide_muscle, false);
        case kAlone:
            // The hide_muscle structures are already off from the step before, so hiding
            // hide_showsolo as well leaves the muscles alone.
            return show_structures(point.hide_showsolo, false);
        default:
            // Showing comes before hiding, so that a structure named in both lists ends up hidden.
            // ShowMuscle() keeps the same order.
            show_structures(point.hide_showsolo, true);
            return show_structures(point.hide_muscle, false);
    }
}

void CFDControll::ShowMuscle() {
    isShowMuscle = !isShowMuscle;
    musclebut->set_face(muscleUI[isShowMuscle]);
    show_structures(selected().hide_showsolo, isShowMuscle);
    if (isShowMuscle) show_structures(selected().hide_muscle, false);
}

void CFDControll::ShowTengTongQU() {
    isShowTTQ = !isShowTTQ;
    // The index is inverted: face 0 is for areas that are on, face 1 for areas that are off. With
    // musclebut it is the other way round.
    tongQuBtn->set_face(tongQuUI[!isShowTTQ]);
    for (const Node* sphere : qiu) {
        if (sphere->child_count() > 0) sphere->child(sphere->child_count() - 1).set_active(isShowTTQ);
    }
}

void CFDControll::xianshi() {
    show_structures(selected().hide_muscle, true);
}

// The skin

void CFDControll::initskin() {
    // With the skin back, the four-state view is at its first step, and its button says so.
    newMuscleState = kSkin;
    if (newmusclebut) newmusclebut->set_face(newmuscleUI[kSkin]);
    if (!by_region()) return show_skin(true);
    // collect_regions() may find the scene still loading and add nothing. The list then stays
    // empty, and the next call tries again.
    if (skin.empty()) collect_regions();
    for (Node* region : skin) {
        // The handles outlive the regions, which delectSkin() destroys, so each is tested before
        // use.
        if (!region || !region->get<MeshRenderer>()) continue;
        show_node(*region, true);
        // White takes away the red that tap_region() or backskinmodel() gave a region.
        if (!keeps_own_colour(*region)) paint(*region, colors::kWhite);
    }
}

void CFDControll::collect_regions() {
    Node* root = PublicClass::Transform_parent->find(kRegionsRoot);
    // While the scene loads only some of them may be on, and the rest would be left out for good.
    if (!root || PublicClass::appstate != App_State::Running) return;
    for (Node* region : root->tree()) {
        // Nodes with children merely group others; the leaves are the regions.
        if (region->child_count() > 0) continue;
        skin.emplace_back(region);
        // Without the tag a region ignores taps. "QuGan01" goes untagged too, but unlike the other
        // two it is painted white.
        if (!keeps_own_colour(*region) && region->name() != "QuGan01") region->set_tag(kRegionTag);
    }
}

void CFDControll::show_skin(bool shown) {
    // The single skin is looked up at each call. In the region kind cfdskin stays unset and the
    // loop below does the work.
    if (!by_region()) cfdskin = PublicClass::Transform_parent->find("skin");
    if (cfdskin) show_node(*cfdskin, shown);
    for (Node* region : skin) {
        if (region) show_node(*region, shown);
    }
}

void CFDControll::tap_region() {
    Node* region = node_under_pointer();
    if (!region) return;
    console_line(region->name());
    if (region->tag() != kRegionTag || !isNewCFD) return;
    initskin();
    hide_spheres();
    // The mark comes after initskin(), which would paint it white again.
    paint(*region, colors::kRed);
    tapped_region_ = region->name();
    send_event("skinName", {{"skinName", tapped_region_}});
}

void CFDControll::backskinmodel(const std::string& name) {
    reset_models();
    if (by_region()) {
        // The areas are turned on while their button is still there, since the learner could not
        // do it once the button is hidden.
        if (!isShowTTQ) ShowTengTongQU();
        tongQuBtn->node().set_active(false);
    }
    hide_spheres();
    musclebut->node().set_active(false);
    initskin();
    if (Node* region = first_named(skin, name)) paint(*region, colors::kRed);
}

void CFDControll::delectSkin() {
    if (Node* regions = PublicClass::Transform_parent->find(kRegionsRoot)) regions->destroy();
}

// Keys with which the author of a content goes through a region's points and gives each its pose

void CFDControll::read_authoring_keys() {
    if (input().key_pressed(Key::H)) dbTest();
    if (input().key_pressed(Key::N)) step_authoring_list(1);
    if (input().key_pressed(Key::L)) step_authoring_list(-1);
    // B changes the record in memory; the table gets the new pose when S is pressed.
    if (TriggerSubmodel* record = selected_record(); input().key_pressed(Key::B) && record) {
        record->camera_params = camera_pose_text(current_camera_pose());
    }
    if (input().key_pressed(Key::S)) store_records();
}

void CFDControll::dbTest() {
    initskin();
    // The tamri:: is needed because the member skin hides the record type of that name. A region
    // without a row leaves the previous list in cf.
    const auto region = open_table<tamri::skin>().Select().where("name", tapped_region_).first();
    if (!region) return;
    cf.clear();
    for (const std::string& name : names_in(region->cfd)) {
        if (Node* sphere = first_named(qiu, name)) cf.emplace_back(sphere);
    }
    num = 0;
    // A step of 0 selects the first sphere of the new list.
    step_authoring_list(0);
}

void CFDControll::step_authoring_list(int step) {
    if (cf.empty()) return;
    // With five spheres, L at place 0 gives (-1 % 5 + 5) % 5 = 4, the last, and N at place 4 gives
    // 0.
    num = wrapped(num + step, cf.size());
    SearchEvent(cf[num]->name());
}

void CFDControll::store_records() {
    auto table = open_table<TriggerSubmodel>();
    // One transaction covers all the updates. Spheres that have no record yet, because nobody
    // searched for them, are passed over; a record without a pose is logged and still written.
    table.transaction([&] {
        for (const Node* sphere : qiu) {
            const auto* data = sphere->get<CFDData>();
            if (!data || !data->triggerSubmodel) continue;
            if (data->triggerSubmodel->camera_params.empty()) console_line(sphere->name());
            table.Update(*data->triggerSubmodel);
        }
    });
}

}  // namespace tamri
