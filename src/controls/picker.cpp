/*
 * Sorts presses on the model view into single taps, double taps and drags, and acts on them. The
 * travel of the pointer is followed first; then, in the frame of a press or a release, rays tell
 * what lies under it, and the tap goes to a structure, to empty space or to a label. A press only
 * starts the timing, and the release decides. Picks of structures pass through GiveUiValue_new,
 * which fills the info panel and tells the host; late_update then matches the panel to the
 * selection if something else changed it.
 */
#include "controls/picker.hpp"

#include "controls/input_gate.hpp"
#include "controls/pen.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/host_text.hpp"
#include "engine/base/text.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/gestures.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/model.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr float kLongestTap = 0.3f;
/// A press that travels further than this fraction of the screen's short side is a drag, however quick.
constexpr float kTapReach = 0.03f;
constexpr float kFocusSeconds = 0.7f, kFocusZoom = 1.5f;
constexpr float kInfoPanelHeight = 0.12f;  // of the screen

void write(ui::Label* label, const std::string& text) {
    if (label) label->set_text(text);
}

const ModelInfo* texts_of_label(Node& label) {
    const auto* texts = label.first_in_tree<LabelTexts>(Inactive::Include);
    return texts && texts->Info ? &*texts->Info : nullptr;
}

}  // namespace

void set_little_map_viewport(Node& little_map, float lift) {
    if (auto* camera = little_map.first_in_tree<Camera>(Inactive::Include))
        camera->viewport = {0, lift, kMiniMapViewport.x, kMiniMapViewport.y};
}

// With a limit of 0.6, a step from 0.59 by 0.02 leaves 0.61 and stops the timer; the next step
// sets the time to 0. So the final time can still be read for one frame.
void XT_TouchContorl::Timer::advance(float delta) {
    time = running ? time + delta : 0;
    if (time > limit) running = false;
}

void XT_TouchContorl::awake() {
    Instance = this;
}

void XT_TouchContorl::start() {
    UIcamera = find_component<Camera>("UICamera");
    if (!PublicClass::isShowExpPanel || holds_texts()) show_if_present(expPanel, PublicClass::isShowExpPanel);
    write(Explain, "");
}

void XT_TouchContorl::update() {
    // This runs even while taps are not taken, so that a release afterwards is measured from its
    // own press and not from an older one.
    follow_travel();
    if (!takes_input()) return;
    if (PublicClass::currentModle == ModleChoose::SignModel && isacuSkin) tap_label();
    if (PublicClass::currentModle != ModleChoose::MainModel) return;

    double_tap_timer_.advance(frame_clock().delta);
    press_timer_.advance(frame_clock().delta);
    PublicClass::InitFingerState();
    // The order counts: once cast_rays has returned true, RayInfo and RayInfo2 belong to this
    // frame. A hit by the interface's camera outranks any structure under the same point.
    if (!SceneModels::instance || interface_has_pointer() || !cast_rays() || RayInfo2) return;
    if (RayInfo) {
        if (isacuSkin) tap_structure(*RayInfo->node);
    } else if (isBone) {
        tap_empty_space();
    }
}

bool XT_TouchContorl::takes_input() const {
    return PublicClass::appstate == App_State::Running && scenes().active() != "totalScence" && !isAtlasModelRotate &&
           !lesson_holds_input() && node().require<XT_MouseFollowRotation>().isInUiRect();
}

/// The pen and the cursor have the pointer to themselves.
bool XT_TouchContorl::interface_has_pointer() const {
    const bool drawing = dramline::instance && dramline::instance->isCanDraw;
    return TouchCtrl::isCurMode || input().over_interface() || drawing;
}

void XT_TouchContorl::follow_travel() {
    if (input().button_pressed(0)) {
        press_point_ = input().pointer();
        became_gesture_ = false;
    }
    const float reach = kTapReach * std::min(screen().width(), screen().height());
    // The flag sticks until the next press, so a pointer that wanders off and comes back still
    // counts as a drag. On a 1920 by 1080 screen the reach is 0.03 * 1080 = 32.4.
    became_gesture_ |= input().touches().size() > 1 || glm::distance(input().pointer(), press_point_) > reach;
}

bool XT_TouchContorl::cast_rays() {
    if (!input().button_pressed(0) && !input().button_released(0)) return false;
    const Camera* camera = Camera::main();
    if (!camera) return false;
    RayInfo = cast_ray(*camera, input().pointer());
    RayInfo2 = UIcamera ? cast_ray(*UIcamera, input().pointer()) : std::nullopt;
    return true;
}

// Relies on cast_rays having let only the frame of a press or a release through, so what is not a
// press is a release. Let go after 0.2 s, the finger state becomes a single press; after 0.5 s the
// result is still true but the state is left alone, which lets callers tell a tap from a long
// press.
bool XT_TouchContorl::follow_press() {
    if (input().button_pressed(0)) {
        DebugLog::DebugLogInfo("计时");
        press_timer_.running = true;
        press_timer_.time = 0;
        return false;
    }
    if (became_gesture_) return false;
    if (press_timer_.time < kLongestTap) {
        PublicClass::CurrentFingerState = FingerState::SingleFingerSinglePress;
        press_timer_.running = false;
    }
    return true;
}

bool XT_TouchContorl::awaits_second_tap() const {
    return double_tap_timer_.running && double_tap_timer_.time < kDoubleTapGap;
}

// The first tap selects at once instead of waiting to see whether another follows, so a double tap
// acts on top of what its first tap did.
void XT_TouchContorl::tap_structure(Node& structure) {
    if (input().button_pressed(0)) console_line(structure.name());
    if (!follow_press()) return;

    SceneModels& models = *SceneModels::instance;
    if (awaits_second_tap()) {
        PublicClass::CurrentFingerState = FingerState::SingleFingerDoublePress;
        if (models.Split_mode()) return models.ResetModel(structure);
        FocusModel(structure);
        GiveUiValue_new(structure.get<Model>());
    } else if (PublicClass::CurrentFingerState == FingerState::SingleFingerSinglePress) {
        models.CheckSelection();
        models.ChooseModel(structure);
        GiveUiValue_new(structure.get<Model>());
        double_tap_timer_.running = true;
    }
}

void XT_TouchContorl::tap_empty_space() {
    if (!follow_press() || PublicClass::CurrentFingerState != FingerState::SingleFingerSinglePress) return;
    DebugLog::DebugLogInfo("空白单机");
    if (!SceneModels::instance->Multi_Selection()) SceneModels::instance->CancleSelect();
    console_line("ClickBlank");
    report_blank();
}

void XT_TouchContorl::tap_label() {
    if (!cast_rays() || !RayInfo || RayInfo2 || !RayInfo->node->get<MeshRenderer>()) return;
    if (input().over_interface()) return;
    if (input().button_pressed(0)) {
        PublicClass::CurrentFingerState = FingerState::SingleFingerDown;
        console_line(RayInfo->node->name());
    } else if (press_timer_.time < kLongestTap && !became_gesture_) {
        ChooseSignModel(*RayInfo->node, TouchRotationModel::fingerTouch);
    }
}

// The info panel

void XT_TouchContorl::GiveUiValue_new(Model* model) {
    // Noting the structure first keeps follow_selection from writing the same texts again when it
    // finds this one selected last.
    shows_structure_ = model != nullptr;
    shown_ = model;
    if (!model) {
        write(English, "");
        return clear_panel();
    }
    showing_structure(model->name());
    if (!guarded("the info panel", [&] { show_texts(announce(*model)); })) clear_panel();
    if (littlemapObject && scenes().active() != "CFD") {
        // Only a panel that is really on screen: a quiz hides the info panel with its rail.
        const bool panel_shown = expPanel && expPanel->active_in_hierarchy();
        set_little_map_viewport(*littlemapObject, panel_shown ? kInfoPanelHeight : 0);
    }
}

/// Tells the host, and gives the texts that the panel is to show.
ModelInfo XT_TouchContorl::announce(const Model& model) {
    // There are three outcomes: a structure without texts gives blank ones and no event; one that
    // is not selected after the tap is reported as a blank pick; a selected one is reported with
    // its texts, which are returned.
    console_line("=================================" + model.name());
    const ModelInfo* info = PublicClass::info_of(model.name());
    if (!info) return {};
    if (!model.isSeleted) {
        report_blank();
        return {};
    }
    picked(model.name());
    console_line("=" + model.name());
    send_model_event(*info);
    return *info;
}

void send_model_event(ModelInfo info) {
    info.Chinese = ToSixteen(info.Chinese);
    info.Note = ToSixteen(info.Note);
    console_line(to_json_text(info));
    send_event("model", to_json_value(info));
}

void XT_TouchContorl::report_blank() {
    picked("");
    send_event("ClickBlank");
}

void XT_TouchContorl::show_texts(const ModelInfo& info) {
    // Without a label of its own the English name follows in brackets: "A" and "B" give "A(B)",
    // while "A" and an empty name give "A()", which is cut to "A".
    write(Chinese, English ? info.Chinese : replace_all(info.Chinese + "(" + info.English + ")", "()", ""));
    write(English, info.English);
    if (info.English.empty()) write(Sign_Chinese, info.Chinese);
    if (Explain) RestContent(Explain->node());
    write(Explain, scenes().active() == "LumeoPlayer" ? "" : trim(info.Note));
    if (PublicClass::isShowExpPanel) show_if_present(expPanel, true);
}

// Hides the panel but leaves isShowExpPanel alone, so the next texts bring it back if that flag is
// set.
void XT_TouchContorl::clear_panel() {
    write(Chinese, "");
    write(Explain, "");
    show_if_present(expPanel, false);
}

void XT_TouchContorl::late_update() {
    follow_selection();
}

void XT_TouchContorl::follow_selection() {
    if (!shows_structure_ || !SceneModels::instance || PublicClass::currentModle != ModleChoose::MainModel) return;
    const auto& selection = SceneModels::instance->getSelects();
    // Searched from the newest back, past structures that are gone or no longer selected: of A, B
    // and C, with C destroyed and B deselected, A is found.
    const auto last = std::ranges::find_if(selection.rbegin(), selection.rend(),
                                           [](const Handle<Model>& model) { return model && model->isSeleted; });
    Model* const chosen = last == selection.rend() ? nullptr : last->get();
    // The test for null matters: when the shown structure is destroyed and nothing is selected,
    // both sides are null, and its texts must still be blanked.
    if (chosen && chosen == shown_.get()) return;
    const ModelInfo* info = chosen ? PublicClass::info_of(chosen->name()) : nullptr;
    shown_ = chosen;
    shows_structure_ = chosen != nullptr;
    show_texts(info ? *info : ModelInfo());
}

bool XT_TouchContorl::holds_texts() const {
    return Chinese && Explain && !Chinese->text().empty() && !Explain->text().empty();
}

void XT_TouchContorl::toggleExpPanel() {
    PublicClass::isShowExpPanel = !PublicClass::isShowExpPanel;
    if (!PublicClass::isShowExpPanel || holds_texts()) show_if_present(expPanel, PublicClass::isShowExpPanel);
}

void XT_TouchContorl::RestContent(Node& text) {
    if (auto* view = text.first_upwards<ui::ScrollView>()) view->set_offset(0);
}

// Focus

void XT_TouchContorl::ChooseMainModel(Node& current) {
    SceneModels::instance->ChooseModel(current);
    FocusModel(current);
}

void XT_TouchContorl::FocusModel(Node& current) {
    // isChangeCamera records that the button was switched off here, so changcamera does not enable
    // one that was already off for another reason.
    if (zhenjiuButton && zhenjiuButton->interactable()) {
        zhenjiuButton->set_interactable(false);
        isChangeCamera = true;
    }
    Interaction& rig = *Interaction::instance;
    rig.SetTarget(current);
    after(kFocusSeconds, [this] { changcamera(); });
    // Only a camera further off than fix_dis is brought nearer: with fix_dis 3 the distance
    // becomes 3 / 1.5 = 2.
    if (rig.distance > rig.fix_dis) {
        rig.distance = rig.fix_dis / kFocusZoom;  // so that the next pinch goes on from here
        rig.ZoomOpera(rig.distance);
    }
    rig.ResetCameraPos();
}

void XT_TouchContorl::changcamera() {
    if (std::exchange(isChangeCamera, false) && zhenjiuButton) zhenjiuButton->set_interactable(true);
}

// Label models

void XT_TouchContorl::ChooseSignModel(Node& current, TouchRotationModel touchmodel) {
    show_if_present(SignExplain, true);
    show_if_present(littlemapObject, false);
    show_if_present(SignListPanel, false);

    // The tint goes on a copy, so the label's own material only has to be put back.
    auto& renderer = current.require<MeshRenderer>();
    const Handle<Node> last = std::exchange(PublicClass::lastGameobject, current);
    // The old label gets its material back before the new one's is read. If the same label is
    // picked twice, tempMaterial thus takes the label's own material again and not the magenta
    // copy.
    if (last && tempMaterial) last->require<MeshRenderer>().set_material(tempMaterial);
    PublicClass::currentGameobject = current;
    tempMaterial = renderer.material();
    renderer.set_material(std::make_shared<Material>(*tempMaterial));
    renderer.material()->set_color(colors::kMagenta);

    GiveSignInfo_mobile(current);
    if (touchmodel == TouchRotationModel::signTouch) turn_to_label(current);
}

void XT_TouchContorl::turn_to_label(const Node& label) {
    isAtlasModelRotate = true;
    // The callback holds a Handle because the picker may be destroyed before the turn ends; until
    // it runs, takes_input refuses taps.
    node().require<CameraPresets>().SetSignRotation(label, [picker = Handle(this)] {
        if (picker) picker->isAtlasModelRotate = false;
    });
}

void XT_TouchContorl::GiveSignInfo_mobile(Node& label) {
    const ModelInfo* found = texts_of_label(label);
    if (!found) console_error("无 PS  数据：" + label.name());
    const ModelInfo info = found ? *found : ModelInfo();
    write(Sign_Chinese, info.Chinese);
    write(Sign_English, info.English);
    write(Sign_Note, trim(info.Note));
}

void XT_TouchContorl::GiveSignInfo(Node& label) {
    const ModelInfo* info = texts_of_label(label);
    if (!info) return clear_panel();
    write(Chinese, info->Chinese + "(" + info->English + ")");
    write(Explain, trim(info->Note));
    if (PublicClass::isShowExpPanel && !trim(info->Note).empty()) show_if_present(expPanel, true);
}

// The model view inside a lesson page

void XT_TouchContorl::Init_UI() {
    UI2Texture->node().set_active(true);
    Explain->node().set_active(true);
    expPanel->set_active(true);
}

// The anchors are fractions of UI2Camera's viewport, and only they are counted. With a viewport at
// (0.5, 0) of size (0.5, 1) and anchors (0.2, 0.1) to (0.8, 0.9), the result lies at (0.6, 0.1)
// with size (0.3, 0.8).
Rect XT_TouchContorl::getCamRect() const {
    const Rect& view = UI2Camera->viewport;
    const ui::Placement& place = UI2Texture->placement();
    const Vec2 corner = view.min() + view.size() * place.anchor_min;
    const Vec2 size = view.size() * (place.anchor_max - place.anchor_min);
    return {corner.x, corner.y, size.x, size.y};
}

}  // namespace tamri
