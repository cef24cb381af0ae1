#pragma once

#include <sigc++/signal.h>
#include <functional>
#include <string>
#include <vector>

#include "core/scene_tools.hpp"

namespace tamri {

/// "SceneSwitch", or in the desktop demo "SceneSwitchInteral".
const char* dispatcher_scene();

/// Destroys what a scene made for itself, as far as that works, and leaves the content in any case.
void leave_content(const std::function<void()>& destroy_temporary_models);

namespace Vorn_Tools {

/// Leaves a content: back to the dispatcher's scene, with no record current.
void ui_return_sceneSwitch(const std::function<void()>& callback = {});
/// Goes back after a failure, and never fails itself. The record stays current; the texts are not shown.
void ui_return_to_platform(std::string_view type = {}, std::string_view content = {});
void clear_message_from_platform();
/// What the host last handed to GetMessage.
std::string get_message_from_platform();

}  // namespace Vorn_Tools

/// The entry that older hosts use in place of the bridge.
struct GetMessage {
    static std::string temp_msg;

    /// Goes to the dispatcher's scene, unless the app is there or still starting.
    static void GetAppAssets(const std::string& msg);
    static void LoadReasource(const std::string& msg);
    static bool isVornPlaying();
};

/// The way out of the motion-anatomy scene, and its switches for muscles and bones.
class UIFunction : public Component {
public:
    static inline Handle<UIFunction> Instance;

    bool isshowbones = true;
    bool isshowmuscle = true;
    std::vector<Handle<Node>> muscles;
    std::vector<Handle<Node>> bones;
    /// The first step of leaving: the scene closes its muscle display and its timeline player.
    sigc::signal<void()> closing;

    void ExitProgram();
    /// Tells the host "back" or "exit".
    static void backMessage(bool isback);
    /// Both of these.
    void ExitPrograms(bool isback);

    /// Flips the switch; `image` is enabled while it is on.
    void ShowMuscle(Component& image);
    void ShowBones(Component& image);
    /// Sets only the nodes.
    void ShowMuscle(bool isshow);
    void ShowBones(bool isshow);

    void awake() override { Instance = this; }
    void update() override;
};

}  // namespace tamri
