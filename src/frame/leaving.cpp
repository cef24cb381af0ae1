/*
 * Leads out of a content and back to the dispatcher's scene. The motion scene's exit runs from
 * ExitPrograms() through ExitProgram() and leave_content() to ui_return_sceneSwitch(), and then
 * tells the host. Going back after a failure shares the last step, return_to_dispatcher(), but
 * keeps the record. GetMessage holds the host's last text in temp_msg, where Vorn_Tools reads or
 * clears it.
 */
#include "frame/leaving.hpp"

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "engine/base/per_run.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/dispatcher.hpp"
#include "frame/signals.hpp"

namespace tamri {

std::string GetMessage::temp_msg;

namespace {

const PerRun kMessage{GetMessage::temp_msg};

// The signal goes out first, while the content's scene is still the active one. A dispatcher scene
// that is already active is not loaded again.
void return_to_dispatcher() {
    frame_signals().returning();
    AppOpera::SetOperaToLoop();
    if (scenes().active() != dispatcher_scene()) scenes().load(dispatcher_scene());
}

void set_all_active(const std::vector<Handle<Node>>& nodes, bool active) {
    for (Node* node : nodes) {
        if (node) node->set_active(active);
    }
}

}  // namespace

const char* dispatcher_scene() {
    return PPTGlobal::PPTEnv == PPTEnvironment::demo_pc ? "SceneSwitchInteral" : "SceneSwitch";
}

void leave_content(const std::function<void()>& destroy_temporary_models) {
    DebugLog::DebugLogInfo("back SceneSwitch");
    // If the callback throws, "temp_parent" is not destroyed here, but the return below still
    // happens.
    guarded("destroying the temporary models", [&] {
        destroy_temporary_models();
        if (Node* temporary = find_node("temp_parent")) temporary->destroy_now();
    });
    Vorn_Tools::ui_return_sceneSwitch();
}

void Vorn_Tools::ui_return_sceneSwitch(const std::function<void()>& callback) {
    return_to_dispatcher();
    // Cleared only after the returning signal, so its listeners can still read the record; the
    // callback already finds none.
    PublicClass::app = nullptr;
    if (callback) callback();
}

void Vorn_Tools::ui_return_to_platform(std::string_view, std::string_view) {
    guarded("returning to the dispatcher", return_to_dispatcher);
}

void Vorn_Tools::clear_message_from_platform() {
    GetMessage::temp_msg.clear();
}

std::string Vorn_Tools::get_message_from_platform() {
    return GetMessage::temp_msg;
}

void GetMessage::GetAppAssets(const std::string& msg) {
    // Stored before the scene is loaded, so that the text is there when the new scene asks for it.
    temp_msg = msg;
    DebugLog::DebugLogInfo("点击前台菜单界面，接收app  " + msg);
    if (scenes().active() != "SceneSwitch" && scenes().active() != "DownLoadCommonData") scenes().load("SceneSwitch");
}

void GetMessage::LoadReasource(const std::string& msg) {
    temp_msg.clear();
    DebugLog::DebugLogInfo("初次加载  " + msg);
}

bool GetMessage::isVornPlaying() {
    return AppOpera::OperaStatus == AppOperState::Apprun;
}

void UIFunction::ExitProgram() {
    // Guarded on its own, so a listener that throws does not keep the user in the scene.
    guarded("closing the motion", closing);
    leave_content(frame_signals().leaving_motion_scene);
}

void UIFunction::backMessage(bool isback) {
    const char* name = isback ? "back" : "exit";
    console_line(name);
    send_event(name);
}

void UIFunction::ExitPrograms(bool isback) {
    ExitProgram();
    backMessage(isback);
}

// The switch starts on, so the first call disables the image and hides the muscles.
void UIFunction::ShowMuscle(Component& image) {
    isshowmuscle = !isshowmuscle;
    image.set_enabled(isshowmuscle);
    ShowMuscle(isshowmuscle);
}

void UIFunction::ShowBones(Component& image) {
    isshowbones = !isshowbones;
    image.set_enabled(isshowbones);
    ShowBones(isshowbones);
}

void UIFunction::ShowMuscle(bool isshow) {
    set_all_active(muscles, isshow);
}

void UIFunction::ShowBones(bool isshow) {
    set_all_active(bones, isshow);
}

void UIFunction::update() {
    if (input().key_pressed(Key::Home) || input().key_pressed(Key::Escape)) ExitPrograms(true);
}

}  // namespace tamri
