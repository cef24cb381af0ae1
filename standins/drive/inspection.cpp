/*
 * Reads the live scene and interface and puts them into JSON, for steps that look at the viewer
 * without running a frame. The describing functions take a missing camera, scene or panel as
 * normal and give zeros, an empty list or null for it. point_on_widget is the one that throws, as
 * a tap needs a real target. Both it and the widget list judge reach by what lies on top at the
 * middle of a widget's rectangle.
 */
#include "drive/inspection.hpp"

#include "controls/picker.hpp"
#include "engine/base/error.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/interface.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

Json to_list(Vec3 v) {
    return {v.x, v.y, v.z};
}

/// By the material that is really on, whatever the flags say.
const char* look_of(const Model& model, const MeshRenderer* renderer) {
    if (!renderer) return "other";
    // The tests run in order, so if two of the model's slots hold the same material, normal wins
    // over translucent and translucent over selected.
    const MaterialPtr& material = renderer->material();
    if (material == model.normalMat) return "normal";
    if (material == model.translucentMat) return "translucent";
    return material == model.highlightMat ? "selected" : "other";
}

/// What a check of the layout needs.
void add_layout(Json& entry, const ui::WidgetReport& widget) {
    const Rect& whole = widget.whole;
    // A negative holder means that there is none, and becomes null.
    entry["holder"] = widget.holder >= 0 ? Json(widget.holder) : Json();
    entry["whole"] = {whole.x, whole.y, whole.width, whole.height};
    entry["surfaces"] = widget.surfaces;
    Json texts = Json::array();
    for (const auto& [lines, size, cut] : widget.texts)
        texts.push_back({{"lines", lines}, {"size", size}, {"cut", cut}});
    entry["texts"] = std::move(texts);
}

/// Whether a tap at its middle reaches something else, and if so which of the others that is.
void add_reach(Json& entry, const ui::WidgetReport& widget, const std::vector<ui::WidgetReport>& reports) {
    const Node* top = ui::hit(widget.rect.centre());
    // A hit on a node inside the widget, such as its label, or on one that contains it does not
    // count as covering.
    const bool covered = top && !top->is_within(*widget.node) && !widget.node->is_within(*top);
    entry["covered"] = covered;
    Json reached;
    // `i` is also the widget's place in the answer's list, because describe_widgets adds one entry
    // for each report in order. The loop doesn't stop at a match, so of several widgets that hold
    // the top node the last one listed is named. "reaches" stays null if the widget isn't covered,
    // or if what covers it belongs to no listed widget.
    for (std::size_t i = 0; covered && i < reports.size(); ++i) {
        if (top->is_within(*reports[i].node)) reached = i;
    }
    entry["reaches"] = reached;
}

}  // namespace

Json describe_camera() {
    const Camera* camera = Camera::main();
    const Node* eye = camera ? &camera->node() : nullptr;
    // The camera's parent node is taken as its pivot.
    const Node* pivot = eye ? eye->parent() : nullptr;
    return {{"position", to_list(eye ? eye->position() : Vec3(0))},
            {"pivot", to_list(pivot ? pivot->position() : Vec3(0))}};
}

Json describe_structures() {
    Json structures = Json::array();
    if (!SceneModels::instance) return structures;
    const Camera* camera = Camera::main();
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        const Node& node = model->node();
        const auto* renderer = node.get<MeshRenderer>();
        // The middle of the bounds, because a node's own position may lie away from its mesh.
        // Without a renderer the position has to do.
        const Vec3 centre = renderer ? renderer->world_bounds().centre() : node.position();
        // In screen coordinates, of which only x and y are passed on. Nothing is filtered here: a
        // structure outside the picture is listed too, with the point that the projection gives.
        // Without a camera the point is 0, 0.
        const Vec3 point = camera ? camera->world_to_screen(centre) : Vec3(0);
        structures.push_back({{"name", node.name()},
                              {"shown", node.active_in_hierarchy()},
                              {"look", look_of(*model, renderer)},
                              {"centre", {point.x, point.y}}});
    }
    return structures;
}

Json describe_widgets() {
    Json widgets = Json::array();
    // Fetched once for the whole answer, so that the indices in "reaches" all refer to the same
    // list.
    const auto reports = ui::visible_widgets();
    for (const ui::WidgetReport& widget : reports) {
        const Rect& rect = widget.rect;
        widgets.push_back({{"name", widget.node->name()},
                           {"text", widget.text},
                           {"rect", {rect.x, rect.y, rect.width, rect.height}},
                           {"enabled", widget.enabled}});
        // Present only for widgets that have an on/off state, so a missing "on" differs from
        // false.
        if (widget.on) widgets.back()["on"] = *widget.on;
        add_layout(widgets.back(), widget);
        add_reach(widgets.back(), widget, reports);
    }
    return widgets;
}

Json describe_info() {
    const XT_TouchContorl* picker = XT_TouchContorl::Instance;
    if (!picker) return {};
    // An empty handle gives an empty text, so the three fields are there whichever labels exist.
    const auto text = [](const Handle<ui::Label>& label) { return label ? label->plain_text() : std::string(); };
    return {{"shown", picker->expPanel && picker->expPanel->active_in_hierarchy()},
            {"name", text(picker->Chinese)},
            {"english", text(picker->English)},
            {"note", text(picker->Explain)}};
}

Json describe_mini_map() {
    const CameraSynchronization* map = CameraSynchronization::instance;
    if (!map) return {};
    Json lit = Json::array();
    for (const Handle<MeshRenderer>& region : map->littleMap) {
        // A region counts as lit when it wears the second entry of littleMapTexture. Empty handles
        // are passed over.
        if (region && region->material() == map->littleMapTexture[1]) lit.push_back(region->node().name());
    }
    return {{"shown", map->node().active_in_hierarchy()}, {"lit", lit}};
}

Json describe_hit(Vec2 point) {
    const Camera* camera = Camera::main();
    const auto hit = camera ? cast_ray(camera->screen_ray(point)) : std::nullopt;
    return hit ? Json(hit->node->name()) : Json();
}

Vec2 point_on_widget(const std::string& name) {
    bool visible = false;
    const auto widgets = ui::visible_widgets();
    for (const ui::WidgetReport& widget : widgets) {
        // Several widgets may share a name, so a covered one is skipped and the search goes on to
        // the next. `visible` only decides which reason the error gives.
        if (widget.node->name() != name) continue;
        visible = true;
        const Node* top = ui::hit(widget.rect.centre());
        // The same kinship test as in add_reach, but here something must be hit: a null result
        // does not count as reaching the widget.
        if (top && (top->is_within(*widget.node) || widget.node->is_within(*top))) return widget.rect.centre();
    }
    throw Error("the widget \"{}\" is {}", name, visible ? "covered" : "hidden, or there is none");
}

}  // namespace tamri
