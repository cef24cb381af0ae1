// "Medical": the main viewer, with the buttons that lead to a content's pathologies.
#include <filesystem>

#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "core/global_state.hpp"
#include "core/json.hpp"
#include "core/language.hpp"
#include "data/repository.hpp"
#include "engine/scene/scenes.hpp"
#include "modules/pathology/pathology.hpp"

namespace tamri {
namespace {

using namespace ui::theme;

void add_kind_buttons(ModelScene& scene, PathologyControll& module) {
    const auto ask_host = [&module] { module.ClickSearchPathology(); };
    module.searchPathologyBtn =
        ui::icon_button(scene.top_right, "PathologyButton", {"healing", {"病例", "Cases"}}, ask_host).hidden();
    module.searchPartBtn =
        ui::icon_button(scene.top_right, "PartSearchButton", {"healing", {"病变", "Diseases"}}, ask_host).hidden();
    for (Node* first : {&*module.searchPathologyBtn, &*module.searchPartBtn}) first->set_sibling_index(0);
    // The top bar has no room for a fourth button.
    scene.top_right.find("HelpButton")->destroy_now();
    scene.add_more_tool("HelpButton", language().Button_help, [&toolbar = scene.toolbar] { toolbar.HelpButton(); });

    // The main viewer always has these; here each goes with one kind.
    module.clickVideoButton = ui::widget(*scene.more_tools->find("HostVideoButton")).hidden();
    module.spiltBtn = ui::widget(*scene.left.find("SplitButton")).hidden();
}

/// A content's pathology archive may hold a specimen, which is named like the content.
void add_specimen(ModelScene& scene, PathologyControll& module) {
    module.modelName = PublicClass::app->app_id;
    if (std::filesystem::exists(PathologyControll::archive_path())) {
        scene.add_more_tool("SpecimenButton", {"science", {"标本", "Specimen"}}, [&module] {
            const auto pose = open_table<binglicamera>().find(module.modelName);
            module.showModel(to_json_text(PathologyControll::msg{module.modelName, pose ? pose->camera_params : ""}));
        });
    }
    Node& back = ui::text_button(
                     scene.canvas, "SpecimenClose", {"accessibility_new", {"返回人体", "Back to the body"}},
                     [&module] { module.ShowMainModel(); }, ui::Emphasis::Primary)
                     .at(ui::anchor::kBottom, {0, kPadding});
    show_while(back, [&module] { return module.body_is_away(); });
}

}  // namespace

void define_pathology_scene() {
    scenes().define("Medical", [] {
        ModelScene scene = build_full_model_scene();
        auto& module = make_node("PathologyControll").add<PathologyControll>();
        module.restUI = module.MainUI = {scene.controls, scene.windows, mini_map_holder(scene)};
        add_kind_buttons(scene, module);
        add_specimen(scene, module);
    });
}

}  // namespace tamri
