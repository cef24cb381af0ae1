// acuTEST: choosing points and meridians, by a tap or for the host.
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/host_text.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "modules/acupoints/acupoints.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

constexpr int kRuleLength = 72;

}  // namespace

void acuTEST::update() {
    if (!isinitdown) return;
    if (PublicClass::app && !PublicClass::app->signModelName.empty()) {
        // exchange empties the name before the search, so a request is carried out once and not on
        // each frame.
        SearchAcuEvent(std::exchange(PublicClass::app->signModelName, {}));
    }
    if (input().button_pressed(0)) pick();
    if (settings().development) follow_authoring_keys();
}

void acuTEST::pick() {
    Node* hit = node_under_pointer();
    const bool covered = UICamera && cast_ray(*UICamera, input().pointer());
    // Marks go on any press, even one on empty space or on the interface, so this comes before the
    // early return.
    initchidu();
    initbiaozhi();
    if (!hit || covered) return;

    Node& target = *hit;
    DebugLog::DebugLogInfo(target.name());
    if (target.tag() == "acu" || target.tag() == "acu_paizi") {
        // A board is two levels below the holder whose child 0 is the sphere.
        // follow_authoring_keys walks the same layout the other way.
        Node& sphere = target.tag() == "acu" ? target : target.parent()->parent()->child(0);
        // Has to precede select, which overwrites thisacu and compares the new point with the one
        // saved in oldAcu.
        release_point();
        select(sphere.require<AcuPointInfo>());
        if (&sphere == &target) XT_TouchContorl::Instance->FocusModel(sphere);
        follow_up();
    } else if (target.tag() == "gudufencun") {
        isSelectChidu = true;
        mark(target, "boneSize", "boneSize");
    } else if (target.tag() == "jiegoubiaozhi") {
        isSelectbiaozhi = true;
        mark(target, "jiegou", "jiegoubiaozhi");
    }
}

void acuTEST::mark(Node& part, const char* event, const char* key) {
    send_event(event, {{key, ToSixteen(json_text(part.name()))}});
    paint(part, colors::kGreen);
}

void acuTEST::initchidu() {
    // The host hears of the selected point again only if a part was marked; the colours are reset
    // in any case.
    if (std::exchange(isSelectChidu, false)) ShowMessage(false);
    for (Node* part : chidus) paint(*part, colors::kWhite);
}

void acuTEST::initbiaozhi() {
    if (std::exchange(isSelectbiaozhi, false)) ShowMessage(false);
    for (Node* part : biaozhus) paint(*part, colors::kBlue);
}

// Points

void acuTEST::SearchAcuEvent(const std::string& acuname) {
    if (!isinitdown) return;
    DebugLog::DebugLogInfo(std::string(kRuleLength, '+') + acuname);
    const Node* point = first_named(ACUControll::instance->allAcu, acuname);
    if (!point) return console_warning("there is no acupoint " + acuname);
    Node& sphere = point->child(0);
    auto& info = sphere.require<AcuPointInfo>();

    release_point();
    initchidu();
    initbiaozhi();
    select(info);
    follow_up();
    // Hosts count on hearing of a search twice.
    ShowMessage(false);
    enable(zhenjiuButton, true);
    follow_up();
    changeCamera();
    XT_TouchContorl::Instance->FocusModel(sphere);
}

void acuTEST::release_point() {
    if (!thisacu) return;
    paint_normal(*thisacu);
    oldAcu = thisacu;
}

void acuTEST::select(AcuPointInfo& point) {
    thisacu = point;
    if (oldAcu) islast = oldAcu == &point;
    for (const AcuPointInfo* sphere : point.tongwei) sphere->node().require<MeshRenderer>().set_material(selectSphere);
    show_all(zhens, false);
    ShowMessage(false);
    // The focus on a point chosen just before may still hold the needle switch, and would give it to this one.
    XT_TouchContorl::Instance->changcamera();
    enable(zhenjiuButton, has_needle(point));
    if (has_needle(point)) show_needles(point, true);
}

void acuTEST::follow_up() {
    // The first point stands as its own predecessor, so yincangMuscle(true) has a point to work
    // on.
    if (!oldAcu) oldAcu = thisacu;
    changeSelect();
}

void acuTEST::changeSelect() {
    if (!thisacu) return;
    const auto give_back_old_point = [this] {
        // The other side of the body has the same point, whose needles have to stay.
        if (!oldAcu || std::ranges::count(thisacu->tongwei, oldAcu.get(), &Handle<AcuPointInfo>::get)) return;
        show_needles(*oldAcu, false);
        show_spheres(*oldAcu, true);
    };
    if (has_needle(*thisacu)) {
        if (iszhenjiu) {
            show_needles(*thisacu, true);
            show_spheres(*thisacu, false);
            give_back_old_point();
        }
        if (whole_body()) follow_meridian();
        // islast spares the muscles hidden for a point that is chosen again. For a new point they
        // come back before the next line, because offer_muscle_button reads hidden_muscles_ to set
        // its state.
        if (!isyincangMuscle && !islast) yincangMuscle(true);
        iszhenjiu ? offer_muscle_button() : withdraw_muscle_button();
    } else {
        ShowMessage(true);
        if (iszhenjiu) {
            zhenjiumoshi();
            // zhenjiumoshi brings back the new point's spheres only, so the old point's needles
            // and spheres are put right here.
            give_back_old_point();
        }
    }
    if (isshowjingluo && std::ranges::count(points_of(thisaculineName), thisacu->qiu, &AcuNounSubmodel::qiu) == 0) {
        end_highlight();
    }
}

/// The whole-body content's boards and hide button go with the selected point's meridian.
void acuTEST::follow_meridian() {
    enable(xuemingBtn, true);
    if (!islast) {
        // Hidden structures come back while the old meridian's list still stands; after
        // collect_covering_structures they might no longer be found.
        if (isyincang) yincang();
        // A sphere may have a row under the whole body and another under its own meridian, and the
        // latter is wanted. If there is none, thisxuemai keeps the meridian it had.
        const auto home = std::ranges::find_if(
            point_rows_, [&](const AcuNounSubmodel& row) { return row.qiu == thisacu->qiu && row.no != kWholeBody; });
        if (home != point_rows_.end()) thisxuemai = points_of(home->no);
        collect_covering_structures();
    }
    // showPaizi switches over, so clearing the flag first makes it end up true, with the boards of
    // the new thisxuemai.
    if (std::exchange(isshowPaizi, false)) showPaizi();
}

void acuTEST::SendMessageTORN() {
    if (thisacu) ShowMessage(!has_needle(*thisacu));
}

void acuTEST::ShowMessage(bool notpoint) {
    if (!thisacu) return;
    show_if_present(button, true);
    // The cast limits the message to the record's fields, without what AcuPointInfo adds for the
    // scene.
    const Json data{{"AcuMessage", ToSixteen(to_json_text(static_cast<const AcuSubmodel&>(*thisacu)))}};
    console_line(json_text(data));
    send_event(notpoint ? "notPoint" : "acu", data);
}

void acuTEST::changeCamera() {
    if (!thisacu || thisacu->acu_camera.empty()) return;
    DebugLog::DebugLogInfo(thisacu->acu_camera);
    guarded("turning to the point " + thisacu->qiu, [this] {
        // value() may throw on text that holds no pose, hence the guard; the camera is placed only
        // if the reading succeeded.
        place_camera(read_camera_pose(thisacu->acu_camera).value());
        Interaction::instance->setParamValue2();
    });
}

// Meridians

void acuTEST::SearchJingluoEvent(const std::string& acuname) {
    if (!isinitdown) return;
    // The reset comes before the new lines are stored, because end_highlight works on the stored
    // ones. It happens for an unknown id too.
    if (ResetBtn) ResetBtn->clicked();
    const auto row = line_of(acuname);
    if (!row) return console_warning("there is no meridian " + acuname);
    initchidu();
    initbiaozhi();

    thisaculineName = acuname;
    thisACUline = first_named(acuLine, row->line);
    // The highlight swaps a line for its twin: a row with line X hides X and shows X_D.
    thisDAACUline = first_named(daAcuLine, row->line + "_D");
    show_if_present(thisACUline, false);
    show_if_present(thisDAACUline, true);
    isshowjingluo = true;

    const auto view = structure_row(acuname);
    if (!view) return;
    DebugLog::DebugLogInfo(view->camParentPos);
    Interaction& rig = *Interaction::instance;
    // A glide still under way would move the camera off the pose set next.
    stop_camera_glides();
    rig.node().set_local_position(PublicTools::Str2Vector3(view->camPos));
    rig.rotateAxis->set_local_position(PublicTools::Str2Vector3(view->camParentPos));
    rig.rotateAxis->set_local_euler(PublicTools::Str2Vector3(view->camParentRot));
    rig.setParamValue2();
}

// The twin's handle is cleared while thisACUline is kept, and the plain line returns only if the
// lines are switched on.
void acuTEST::end_highlight() {
    isshowjingluo = false;
    show_if_present(std::exchange(thisDAACUline, nullptr), false);
    show_if_present(thisACUline, isShowJingluo);
}

// Keys with which an author takes poses; they reach the host with the point, and are not stored.

void acuTEST::follow_authoring_keys() {
    // S takes the pose of every board's face, B the camera's for the chosen point alone.
    if (input().key_pressed(Key::S)) {
        for (Node* sphere : qiu) {
            const Node& face = sphere->parent()->child(1).child(0);
            sphere->require<AcuPointInfo>().pai_location =
                json_text({{"Pos", to_json_value(face.position())}, {"Rot", to_json_value(face.euler())}});
        }
    }
    if (input().key_pressed(Key::B) && thisacu) thisacu->acu_camera = camera_pose_text(current_camera_pose());
}

}  // namespace tamri
