/*
 * Carries out the buttons of the toolbar: tools for the selected models, modes, resets, panels and
 * leaving. The work on models is handed to `SceneModels`, and this code keeps the buttons, panels
 * and flags in step with it and tells the host. Most panels are optional and are passed over when
 * the scene has none. Other controllers read the flags kept here, such as the drawing mode and
 * whether the exit panel is shown, so a flag has to change together with its panel.
 */
#include "controls/toolbar.hpp"

#include "controls/input_gate.hpp"
#include "controls/pen.hpp"
#include "controls/picker.hpp"
#include "controls/small_controllers.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "engine/base/per_run.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/tween.hpp"
#include "frame/leaving.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {
namespace {

const PerRun kPenMode{XT_AllButton::isPrintMode};

constexpr Vec2 kDesignSize{1080, 1920};
constexpr float kDesignAspect = kDesignSize.x / kDesignSize.y;
constexpr Color kChosenBlue = rgb(0x4FBADA, 0.5f);
constexpr Color kExitPanelShade = rgb(0x000000, 59 / 255.f);
constexpr float kAtlasFieldOfView = 10;

// Where each tool's "off" face stands in `newBottomUI`.
constexpr int kHideFaces = 0, kHideOthersFaces = 2, kFadeAfterHide = 4;

// The target is the whole local position, so a panel that stood aside also moves to 0 in x and z.
void slide(Node* panel, float height) {
    if (panel) tween_position(*panel, {0, height, 0}, {.seconds = 0.3f, .local = true});
}

// Goes out through `send_event`, unlike `announce_click`, which uses `VornMessageManager`.
void announce(const char* event) {
    console_line(event);
    send_event(event);
}

// The shade and the image switch at once, while the panel itself takes the time of the slide.
void show_exit_panel(Node* panel, bool shown) {
    if (!panel) return;
    if (auto* shade = panel->get<ui::Panel>()) shade->set_color(shown ? kExitPanelShade : colors::kClear);
    show_if_present(panel->find("Image"), shown);
    slide(panel, shown ? 0 : XT_AllButton::kExitPanelAway);
}

}  // namespace

void XT_AllButton::awake() {
    Instance = this;
}

void XT_AllButton::start() {
    isPrintMode = false;
    if (!bottomButtonGroup) return;
    ui::Arrangement grid = bottomButtonGroup->arrangement();
    // Scales the cells from the design size to the screen: at 540 by 960 both sides are halved. It
    // multiplies the present value, so a second run would scale them again.
    grid.cell *= screen().size() / kDesignSize;
    bottomButtonGroup->set_arrangement(grid);
}

// The selection

void XT_AllButton::Hide() {
    // This and the other tools for the selection need `SceneModels::instance` to be set; the
    // multi-selection and `ResetModel` check for it themselves.
    SceneModels::instance->Hide();
}
void XT_AllButton::Translucent() {
    SceneModels::instance->Fade();
}
void XT_AllButton::ISO() {
    SceneModels::instance->ISO();
}
void XT_AllButton::HideOther() {
    SceneModels::instance->HideOthers();
}
void XT_AllButton::TranslucentOther() {
    SceneModels::instance->FadeOthers();
}
bool XT_AllButton::getHide() const {
    return SceneModels::instance->Hide_State();
}

void XT_AllButton::SetHideBtnAndTranslucentBtn() {
    show_tool_pair("HideButton", "TranslucentButton", kHideFaces, getHide(), SceneModels::instance->Tran_State());
}

void XT_AllButton::SetHideAndFadeOtherBtn() {
    const SceneModels& models = *SceneModels::instance;
    show_tool_pair("HideOther", "TranslucentOther", kHideOthersFaces, models.HideOther_State(),
                   models.TranOther_State());
}

// Each tool has two faces in `newBottomUI`, off and then on, and the fade tool's stand four places
// after those of its hide tool. For the "others" pair, which begins at 2, hidden but not faded
// gives face 3 to the hide button and face 6 to the fade button. The fade button cannot be pressed
// while the models are hidden.
void XT_AllButton::show_tool_pair(const char* hide_name, const char* fade_name, int hide_faces, bool hidden,
                                  bool faded) {
    const auto button = [](const char* name) {
        // Inactive nodes are included, so the faces are also right when the tools are shown later.
        const Node* node = find_node(name, Inactive::Include);
        return node ? node->get<ui::Button>() : nullptr;
    };
    if (auto* hide = button(hide_name)) hide->set_face(newBottomUI[hide_faces + hidden]);
    if (auto* fade = button(fade_name)) {
        fade->set_interactable(!hidden);
        fade->set_face(newBottomUI[hide_faces + kFadeAfterHide + faded]);
    }
}

void XT_AllButton::OpenMultipleModel() {
    SceneModels* models = SceneModels::instance;
    // Multi-selection cannot be switched in split mode, in either direction.
    if (!models || models->Split_mode()) return;
    if (models->Multi_Selection()) {
        announce("MultiSelectionClose");
        ResetMultipleModel();
        if (XT_TouchContorl::Instance) show_if_present(XT_TouchContorl::Instance->expPanel, true);
    } else {
        announce("MultiSelectionOpen");
        models->set_Multi_Selection(true);
        show_multi_selection(true);
    }
}

// The buttons go back even when there are no models, so they never show a selection that cannot
// exist.
void XT_AllButton::ResetMultipleModel() {
    show_multi_selection(false);
    if (!SceneModels::instance) return;
    SceneModels::instance->set_Multi_Selection(false);
    SceneModels::instance->CancleSelect();
}

void XT_AllButton::show_multi_selection(bool on) {
    // Set before the check, so the flag follows the mode even in a scene that lacks one of the two
    // buttons.
    isExplainHide = on;
    if (!openMu || !closeMu) return;
    openMu->set_active(!on);
    closeMu->set_active(on);
}

// Modes and resets

void XT_AllButton::ResetModel() {
    if (!SceneModels::instance) return;  // the host can ask for it on a lesson's page that has no model
    SceneModels::action_reported(RecordAction::reset, "");
    if (boom::instance) boom::instance->ClearBoom();
    // For these two kinds the host gets no "reset" message, but the scene is reset all the same.
    if (!PublicClass::kind_is("new_cfd") && !PublicClass::kind_is("cfd")) {
        VornMessageManager::SendMessageToRN("reset", nullptr, "");
    }
    console_line("reset");
    SceneModels& models = *SceneModels::instance;
    // The argument is true only outside split mode, so the mode must be read before anything here
    // could change it.
    models.ResetAllModels(!models.Split_mode());
    models.isISO = false;
    ResetMultipleModel();
    scene_was_reset();
    if (boom::instance) boom::instance->isboom = false;
}

void XT_AllButton::ResetView() {
    XT_MouseFollowRotation::instance->Reset();
}

void XT_AllButton::EnterOrExitprintingModel(bool isprint) {
    if (!dramline::instance) return;  // the camera would stay locked, with no control to free it
    // The old state tells a real change from a repeated call.
    const bool was_printing = std::exchange(isPrintMode, isprint);
    for (Node* hidden_by_pen : ShareHideBtnGroup) show_if_present(hidden_by_pen, !isprint);
    // Without the comparison, a second call to enter would find the panel already hidden, remember
    // that, and leave it hidden on exit.
    if (ExplainPanel && isprint != was_printing) {
        if (isprint) isshowexplane = ExplainPanel->active();
        ExplainPanel->set_active(!isprint && isshowexplane);
    }
    send_event(isprint ? "openBrush" : "closeBrush");
    show_if_present(ShareListUI, isprint);
    dramline::instance->OpenOrCloseOperar(isprint);
}

void XT_AllButton::OpenMouseChooseModel() {
    constexpr int kPlaceOnCanvas = 4;
    // The image doubles as the record of the state: when it is active, the overlay exists and this
    // press removes it.
    const bool opening = !mouseImage->active();
    if (opening) {
        Node& overlay = MouseUI(*Handle(find_node("MainUICanvas")));
        // The closing branch finds the overlay by this name, so the two must match.
        overlay.set_name("MouseUI");
        overlay.set_local({});
        overlay.set_sibling_index(kPlaceOnCanvas);
    } else if (Node* overlay = find_node("MouseUI", Inactive::Include)) {
        // Also found when it is inactive; otherwise a hidden overlay would stay behind and the
        // next opening would add a second one.
        overlay->destroy();
    }
    mouseEye->set_active(!opening);
    mouseImage->set_active(opening);
}

// Leaving

void XT_AllButton::ExitButtonClick() {
    isExitPanelDown = true;
    show_exit_panel(BackPanel, true);
}

void XT_AllButton::BackCancel() {
    isExitPanelDown = false;
    show_exit_panel(BackPanel, false);
}

// The order matters: the scene is tidied and the content left first, then the exit panel is put
// away, and the host hears of it last.
void XT_AllButton::Quit(bool isback) {
    if (boom::instance) boom::instance->ClearBoom();
    guarded("tidying the scene", quitting);
    ExitProgram();
    BackCancel();
    UIFunction::backMessage(isback);
}

void XT_AllButton::ExitProgram() {
    leave_content(&ManageModel::Destory_Transform_temp_child);
}

// Panels

void XT_AllButton::BookMarkPanelClick() {
    PublicClass::currentState = RunState::UI;
    show_if_present(BookMarkPanel, true);
    send_event("CloseDown");
}

void XT_AllButton::BookMarkPanelCompleteClick() {
    PublicClass::currentState = RunState::Playing;
    show_if_present(BookMarkPanel, false);
}

void XT_AllButton::MenuHideBgLClick() {
    isShowLeftMenu = !isShowLeftMenu;
    show_if_present(LeftMenu, isShowLeftMenu);
}

void XT_AllButton::MenuHideBgRClick() {
    isShowRightMenu ? CloseRightMenu() : OpenRightMenu();
}

void XT_AllButton::CloseRightMenu() {
    show_if_present(RightMenu, false);
    isShowRightMenu = false;
}

// Besides showing the menu, this moves the explanation next to it and opens the little map.
// `CloseRightMenu` takes back the menu alone.
void XT_AllButton::OpenRightMenu() {
    show_if_present(RightMenu, true);
    isShowRightMenu = true;
    slide(ExplainPanel, kExplainBesideMenu);
    littleMapOpen();
    isExplainHide = true;
}

// A raised explanation takes the place of the little map and the logo; they come back when it is
// lowered.
void XT_AllButton::SetExplainPanelMove(bool flag) {
    slide(ExplainPanel, flag ? kExplainRaised : kExplainLowered);
    SetLittleMapSwitch(!flag);
    show_if_present(logo, !flag);
    isExplainHide = !isExplainHide;
}

void XT_AllButton::SetLittleMapSwitch(bool shown) {
    show_if_present(littlemapObject, shown);
}

void XT_AllButton::OpenOrCloseSettingPanel(bool isOpen) {
    show_if_present(SettingPanel, isOpen);
}

void XT_AllButton::HelpButton() {
    help = !help;
    show_if_present(helpPanel, help);
}

void XT_AllButton::CloseHelp() {
    // Cleared along with the panel, so that the next `HelpButton` opens the help instead of
    // closing it once more.
    help = false;
    show_if_present(helpPanel, false);
}

void XT_AllButton::Set_help_sprite(bool isLanScaple) {
    if (!PublicClass::kind_is("model") && !PublicClass::kind_is("sign")) return;
    // The pictures are ordered landscape model, landscape sign, portrait model, portrait sign; the
    // comparison adds 0 or 1. A sign in portrait gives 2 + 1 = 3. For other kinds the pictures are
    // left as they are.
    const std::size_t chosen = (isLanScaple ? 0 : 2) + PublicClass::kind_is("sign");
    for (std::size_t i = 0; i < help_sprites.size(); ++i) show_if_present(help_sprites[i], i == chosen);
}

// The list and the explanation exclude each other: opening one hides the other.
void XT_AllButton::OpenOrCloseSignContentPanel(bool open) {
    show_if_present(SignListPanel, open);
    show_if_present(SignExplain, !open);
}

void XT_AllButton::ShowSignModelUI() {
    show_if_present(SignModelUi, true);
    show_if_present(MainMenuUI, false);
    show_if_present(ExplainPanel, false);
    if (littlemapObject) set_little_map_viewport(*littlemapObject, 0);
}

// The explanation that `ShowSignModelUI` hid is not brought back here.
void XT_AllButton::CloseSignModelUI() {
    show_if_present(SignModelUi, false);
    show_if_present(MainMenuUI, true);
}

void XT_AllButton::ExistAtlas() {
    CloseSignModelUI();
    if (littlemapObject) set_little_map_viewport(*littlemapObject, 0);
    MainCamera->field_of_view = kAtlasFieldOfView;
}

void XT_AllButton::CloseSearch() {
    // The button stays visible and only stops taking presses.
    if (searchBut) searchBut->set_interactable(false);
}

void XT_AllButton::SetBtnColor(ui::Button& button, bool isChoose) {
    // No value takes the tint off, rather than setting a neutral colour.
    button.set_tint(isChoose ? std::optional(kChosenBlue) : std::nullopt);
}

// True when the screen is as narrow as the design or narrower: 1080 by 2400 is 0.45 against
// 0.5625, while 1920 by 1080 is about 1.78 and gives false.
bool XT_AllButton::CompareResolution() {
    return screen().size().x / screen().size().y <= kDesignAspect;
}

void XT_AllButton::SetBackgroundSize() {
    // Only the side that falls short is stretched, so neither scale goes below 1. At 1080 by 2400
    // the ratio is 0.45 / 0.5625 = 0.8, and the height is scaled by 1 / 0.8 = 1.25; at 1920 by
    // 1080 the width is scaled by about 3.16.
    const float widening = screen().size().x / screen().size().y / kDesignAspect;
    node().set_local_scale(widening > 1 ? Vec3(widening, 1, 1) : Vec3(1, 1 / widening, 1));
}

// Buttons that only tell the host

void XT_AllButton::ClickSearch() {
    // The names in these calls are what the host receives, so changing one here means changing it
    // there too.
    announce_click("clickSearch");
}
void XT_AllButton::ClickAR() {
    announce_click("returnARScene");
}
void XT_AllButton::ClickVideo() {
    announce_click("clickVideo");
}
void XT_AllButton::ClickHelp() {
    announce_click("help");
}
void XT_AllButton::ClickChangeJingmai() {
    announce_click("changeJingMai");
}

}  // namespace tamri
