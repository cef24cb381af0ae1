/*
 * Answers the back keys and several small buttons of a scene. The back keys are offered to the
 * open panels first and reach the toolbar's exit panel only when none of them took the key. The
 * mode label is worked out anew each frame from the state of the touch control, the toolbar and
 * the models, so nothing has to notify it. The switch that clears the controls away reports to the
 * host through `announce_click`.
 */
#include "controls/small_controllers.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/host_bridge.hpp"
#include "engine/input/input.hpp"
#include "engine/os/window.hpp"
#include "engine/render/screen.hpp"
#include "frame/desktop/display.hpp"
#include "viewer/gestures.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

// The first match wins, so the cursor mode hides the others when several are on. The empty phrase
// stands for no mode, and `ShowInfo` switches its area off for it.
ui::Phrase mode_name() {
    const SceneModels* models = SceneModels::instance;
    if (TouchCtrl::isCurMode) return {"光标模式", "Cursor mode"};
    if (XT_AllButton::isPrintMode) return {"画图模式", "Drawing mode"};
    if (models && models->Multi_Selection()) return {"多选模式", "Multi-select mode"};
    if (models && models->Split_mode()) return {"拆分模式", "Split mode"};
    return {};
}

}  // namespace

void announce_click(const char* event) {
    VornMessageManager::SendMessageToRN(event, nullptr, "");
    console_line(event);
}

void MoudleController::update() {
    if (!input().key_pressed(Key::Home) && !input().key_pressed(Key::Escape)) return;
    for (const auto& close : closes_on_back) {
        if (close()) return;
    }
    XT_AllButton& toolbar = *XT_AllButton::Instance;
    toolbar.isExitPanelDown ? toolbar.BackCancel() : toolbar.ExitButtonClick();
}

void MoudleController::RotateUI() {
    constexpr int kLongSide = 1920, kShortSide = 1080;
    // Read before the flip at the end: a call with the flag false gives a portrait window of 1080
    // by 1920 and halves `littleMan`, and the next one goes to landscape.
    const bool landscape = is_switch;
    if (littleMan) littleMan->set_local_scale(Vec3(landscape ? 1 : 0.5f));
    Display::Rotate(1, landscape ? Orientations::DEGREES_CW_0 : Orientations::DEGREES_CW_270);
    os::request_window_size(landscape ? kLongSide : kShortSide, landscape ? kShortSide : kLongSide, true);
    DebugLog::DebugLogInfo(fmt::format("width {}  height {}", screen().width(), screen().height()));
    is_switch = !is_switch;
}

WindowHandle MoudleController::get_process_hwnd(int) {
    return _hwnd = GetActiveWindow();
}

void MoudleController::set_win_max() {
    ShowWindow(_hwnd, kMaximiseWindow);
}

void ShowInfo::update() {
    area->set_active(!showTxt->text().empty());
    showTxt->set_text(mode_name());
}

void ShowHelp::ChangePage(int i) {
    for (int page = 0; page < kPages; ++page) {
        btn[page]->set_on(page == i);
        pages[page]->set_active(page == i);
    }
}

void UiANIMA::start() {
    modelsActive.assign(models.size(), false);
}

void UiANIMA::Clickit() {
    isMan ? show("xiantoyin", std::vector(models.size(), true)) : hide("yintoxian");
}

void UiANIMA::Clickit2() {
    // The list holds false for each model until a hide through `Clickit2` has filled it; `Clickit`
    // neither reads nor changes it.
    if (isMan) return show("yintoxian2", modelsActive);
    modelsActive.clear();
    for (const Node* model : models) modelsActive.push_back(model && model->active());
    hide("xiantoyin2");
}

void UiANIMA::show(std::string_view clip, const std::vector<bool>& shown) {
    if (anim) anim(clip);
    for (std::size_t i = 0; i < models.size(); ++i) show_if_present(models[i], shown.at(i));
    announce_click("showUI");
    isMan = false;
}

void UiANIMA::hide(std::string_view clip) {
    for (Node* model : models) show_if_present(model, false);
    announce_click("hideUI");
    if (anim) anim(clip);
    isMan = true;
}

void EntranceMoudleController::start() {
    DebugLog::DebugLogInfo("开启语音名词库");
}

void EntranceMoudleController::SwitchMoudle() {
    open = !open;
    node().set_active(open);
}

}  // namespace tamri
