/*
 * Small steps that several views have in common: reading name lists, showing and painting nodes,
 * finding what is under the pointer, and clearing the viewer away. They put up with absent nodes,
 * renderers or cameras, so callers need not check for those.
 */
#include "modules/shared_steps.hpp"

#include <algorithm>

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "engine/base/text.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

std::vector<std::string> names_in(const std::string& list) {
    return list.empty() ? std::vector<std::string>() : split(list, ',');
}

void show_structures(const std::string& list, bool shown) {
    if (!SceneModels::instance) return;
    for (const std::string& name : names_in(list)) SceneModels::instance->hidemodel(name, shown);
}

void show_all(std::span<const Handle<Node>> nodes, bool shown) {
    for (Node* node : nodes) show_if_present(node, shown);
}

// Null handles are passed over, and of several nodes with the same name the first in the list
// wins.
Node* first_named(std::span<const Handle<Node>> nodes, std::string_view name) {
    const auto found = std::ranges::find_if(nodes, [&](const Node* node) { return node && node->name() == name; });
    return found == nodes.end() ? nullptr : found->get();
}

void paint(Node& node, Color color) {
    auto* renderer = node.get<MeshRenderer>();
    // The colour is compared first, so own_material() is called only for a real change.
    if (renderer && renderer->material() && renderer->material()->color() != color) {
        renderer->own_material().set_color(color);
    }
}

Node* node_under_pointer() {
    const Camera* camera = Camera::main();
    // A press on the interface counts as hitting nothing, so it does not reach a model behind it.
    if (!camera || input().over_interface()) return nullptr;
    const auto hit = cast_ray(*camera, input().pointer());
    return hit ? hit->node.get() : nullptr;
}

// A failure ends here with a warning and the camera stays put, so callers carry on with their
// remaining steps.
void apply_pose_text(const std::string& text) {
    try {
        if (const auto pose = read_camera_pose(text)) apply_camera_pose(*pose);
    } catch (const Error& failure) {
        console_warning(fmt::format("a camera pose cannot be read: {}", failure.what()));
    }
}

void ViewerPanels::show_viewer(bool shown) const {
    // Tools are put down before the panels go; showing the viewer again does not bring them back.
    if (!shown) put_tools_down();
    show_all(std::array{oldLeftUI, oldRightUI, xiaoren, PublicClass::Transform_parent}, shown);
}

void put_tools_down() {
    if (XT_AllButton::isPrintMode) XT_AllButton::Instance->EnterOrExitprintingModel(false);
    if (CameraPresets* presets = CameraPresets::instance; presets && presets->is_360) presets->To_360();
}

}  // namespace tamri
