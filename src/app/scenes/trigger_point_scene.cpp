// "CFD": trigger points, with the few buttons that change how one is shown.
#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "core/global_state.hpp"
#include "core/language.hpp"
#include "engine/scene/scenes.hpp"
#include "modules/trigger_points/trigger_points.hpp"

namespace tamri {
namespace {

using namespace ui::theme;

constexpr Color kSphereColor = rgb(0xFFD23F);

/// The name of the point on view, or else what to do next.
ui::Phrase caption_of(const CFDControll& points) {
    // `selected()` is asked for only once a point is on view; until then the kind of content
    // decides the prompt, tapping for "new_cfd" and searching for the rest.
    if (points.shows_point()) {
        const TriggerSubmodel& point = points.selected();
        return {point.ch_name, point.en_name};
    }
    if (PublicClass::kind_is("new_cfd")) return {"请点按疼痛的部位", "Tap where it hurts"};
    return {"请搜索并选择一个触发点", "Search for a trigger point"};
}

void add_point_buttons(ModelScene& scene, CFDControll& points) {
    const ui::Phrase pain{"疼痛区", "Pain area"}, neighbours{"周围肌肉", "Around"};
    points.newmuscleUI = {{{"accessibility_new", {"皮肤", "Skin"}},
                           {"layers", {"肌肉", "Muscles"}},
                           {"center_focus_strong", {"单独显示", "Alone"}},
                           {"filter_none", neighbours}}};
    points.muscleUI = {{{"filter_none", neighbours}, {"filter_none", neighbours, true}}};
    points.tongQuUI = {{{"whatshot", pain, true}, {"whatshot", pain}}};

    // The handlers in this function capture the component, the presets or the toolbar, and never
    // `scene` itself: that is a local of the scene's builder and is gone by the time a button is
    // pressed.
    scene.toolbar.ResetBtn = ui::icon_button(scene.left, "ResetButton", language().Button_Reset, [&points] {
        points.initall();
        points.backskinmodel("");
    });
    ui::icon_button(scene.left, "TurnButton", {"rotate_90_degrees_ccw", {"转身", "Turn"}},
                    [&presets = scene.presets] { presets.Rot_X(); });
    // Makes a button that starts hidden and calls one method of the component. `action` is
    // captured by value, because the parameter no longer exists at the click.
    const auto add = [&](const char* name, const ui::Face& face, void (CFDControll::*action)()) {
        return ui::icon_button(scene.left, name, face, [&points, action] { (points.*action)(); }).hidden();
    };
    points.newmusclebut = add("MuscleStepButton", points.newmuscleUI[0], &CFDControll::NewShowMuscle);
    points.musclebut = add("MuscleButton", points.muscleUI[0], &CFDControll::ShowMuscle);
    points.tongQuBtn = add("PainAreaButton", points.tongQuUI[0], &CFDControll::ShowTengTongQU);
    points.searchBtn =
        ui::icon_button(scene.top_right, "SearchButton", language().Button_search, [&toolbar = scene.toolbar] {
            toolbar.ClickSearch();
        }).hidden();
}

}  // namespace

void define_trigger_point_scene() {
    // Only registers the builder under its name. The nodes are made when the body runs, so nothing
    // in it may rely on the state at registration.
    scenes().define("CFD", [] {
        ModelScene scene = build_model_scene();
        auto& points = make_node("CFDControll").add<CFDControll>();
        points.normalXiaoqiuColor = make_material(kSphereColor);
        // The glow takes the sphere's red, green and blue, and 0.6 as its fourth component in
        // place of the colour's own.
        points.normalXiaoqiuColor->set("_Glow", Color(Vec3(kSphereColor), 0.6f));
        points.normalXiaoqiuColor->set_options({.on_top = true});  // it shows through the skin
        add_point_buttons(scene, points);
        // The caption is given as a function, not as a text, so it can follow the selection
        // without the buttons having to update it.
        add_caption(scene.controls, "PointCaption", [&points] { return caption_of(points); });
    });
}

}  // namespace tamri
