#pragma once

#include <string>

#include "engine/base/log.hpp"
#include "engine/scene/node.hpp"

/// Small tools that the frame and the loaders share. The frame adds the ways back to the dispatcher's scene.
namespace tamri::Vorn_Tools {

/// The T of the node of that name; null, with a console line, when there is none.
template <class T>
T* Get_scene_instance(const std::string& object_name) {
    T* found = find_component<T>(object_name);
    if (!found) console_line("场景不存在实例---" + object_name);
    return found;
}

/// The node of that name, made if need be.
Node& Create_scene_gameObject(const std::string& object_name);

/// Starts timing a load, in place of the one being timed.
void StarTime(const std::string& debug_log);
/// Logs how long it took.
void CanculateLoadTime();

constexpr bool is_moblie_system() {
    return true;
}
void HideAndroidSplash();

}  // namespace tamri::Vorn_Tools

namespace tamri::UIChangeTool {

/// Shows `first` and hides `second`, or the reverse.
inline void ShowOneObject(Node& first, Node& second, bool openFirst) {
    first.set_active(openFirst);
    second.set_active(!openFirst);
}

}  // namespace tamri::UIChangeTool
