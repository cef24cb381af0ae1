// The scenes of the kinds "demo", "game" and "ppt", and the desktop demo's way into the first of them.
#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "core/global_state.hpp"
#include "core/host_components.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/dispatcher.hpp"
#include "frame/harness.hpp"
#include "frame/leaving.hpp"
#include "frame/resource_step.hpp"
#include "viewer/authoring.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace ui::theme;

/// Shows the content's structures, which the dispatcher has loaded, in a scene whose kind has no start of its own.
class Showcase : public Component {
public:
    // Needs `PublicClass::app` and the `temp` of ChooseModel to be in place. The current model
    // kind is set before the structures are read, and the state turns to Running last, after the
    // reading.
    void start() override {
        PublicClass::currentModle = ModleChoose::MainModel;
        guarded("reading the content",
                [] { ChooseModel::instance->temp->Init_SceneModels(PublicClass::app->app_id, false); });
        PublicClass::appstate = App_State::Running;
    }
};

// Adds one button for each background to the "more" tools, each with an outline that can mark it
// as chosen. It needs `scene.more_tools` to exist.
void add_background_choice(ModelScene& scene) {
    auto& chooser = scene.canvas.add<FlameChoose>();
    chooser.BgCamera = scene.camera;
    chooser.SettingPanel = scene.toolbar.SettingPanel;
    const std::pair<std::string, ui::Face> choices[] = {{"white", {"brightness_7", {"白底", "White"}}},
                                                        {"huise", {"brightness_6", {"灰底", "Grey"}}},
                                                        {"black", {"brightness_3", {"黑底", "Black"}}}};
    // The frames land in `flames` in the order of `choices`: 0 is white, 1 is huise, 2 is black.
    // The key also names the button, as in "Background_white", and is what `ChangeBackground`
    // receives.
    for (const auto& [color, face] : choices) {
        // The colour is captured by copy because `choices` ends with this function, while the
        // chooser lives on in the canvas.
        auto button = ui::icon_button(*scene.more_tools, "Background_" + color, face,
                                      [&chooser, color] { chooser.ChangeBackground(color); });
        // Floating and filling, the frame lies around the button's icon without shifting it.
        auto frame = ui::panel(button, "Frame", kAccent).floating().fill();
        frame->set_style({.radius = kSmallRadius, .outline = 4});
        chooser.flames.push_back(frame.hidden());
    }
}

void build_demo_scene() {
    ModelScene scene = build_model_scene();
    // All entries need the same signature, because the list's type is deduced from them. The
    // background choice comes last, as it puts its buttons into a sheet that has to be there by
    // then.
    for (const auto add : {add_info_panel, add_selection_bar, add_undo_button, add_reset_button, add_mode_buttons,
                           add_pen, add_help, add_more_sheet, add_pointer_tools, add_background_choice}) {
        add(scene);
    }
    // This scene gets a StateData node where the other two put a Showcase on their start node.
    make_node("StateData").add<StateData>();
}

/// The structures as blocks, to be taken apart and put back.
void build_game_scene() {
    ModelScene scene = build_model_scene();
    for (const auto add : {add_info_panel, add_reset_button, add_mode_buttons, add_help}) add(scene);
    // The capture adds the sender to the canvas once, while the button is being built, and not at
    // each tap.
    ui::icon_button(scene.top_right, "RelatedButton", {"apps", {"相关", "Related"}},
                    [&sender = scene.canvas.add<SendMessgeEvent>()] { sender.ShowRelationAppButton(); });
    scene.start.node().add<Showcase>();
}

/// The structures with what a teacher needs to talk about them.
void build_presentation_scene() {
    ModelScene scene = build_model_scene();
    // Has the selection bar and the pen, which the game lacks, but not the mode buttons.
    for (const auto add : {add_info_panel, add_selection_bar, add_undo_button, add_reset_button, add_pen, add_help})
        add(scene);
    scene.start.node().add<Showcase>();
}

// The registration sits on the dispatcher's node, so a typed name and the dispatcher that opens
// contents are kept together. Closing the page leaves by way of the dispatcher.
void build_demo_entrance() {
    AppOpera& dispatcher = build_dispatcher(ui::canvas("Canvas"));
    auto& demo = dispatcher.node().add<DemoRegistration>();
    // Finds the canvas made two lines above by its name, so both spellings must agree.
    const ui::Window page = ui::page(*find_node("Canvas"), "DemoPage", {"打开模型包", "Open a model archive"},
                                     [&] { dispatcher.exitSceneSwitch(); });
    ui::label(page.body, "DemoHint",
              {"把模型包放进数据目录的 model 文件夹，再输入它的名称，例如 DEMO0001。",
               "Put the archive into the data folder's \"model\" folder and type its name, such as DEMO0001."},
              {.color = kMutedText});
    demo.InputField = ui::field(page.body, "InputField", {"模型包名称", "Archive name"});
    demo.InputName = ui::field(page.body, "InputName", {"显示名称", "Title"});
    // Only the archive name is reported at every change; the title field is just handed over, and
    // the button below confirms both.
    demo.listen(demo.InputField->changed, [&](const std::string& text) { demo.input_string_changed(text); });
    ui::text_button(
        page.body, "DemoOpen", {.caption = {"打开", "Open"}}, [&] { demo.input_confirmed(); }, ui::Emphasis::Primary);
}

}  // namespace

// Scenes are requested by these strings, so a name must be kept as it is spelled here, odd or not,
// unless all its callers change with it.
void define_small_scenes() {
    scenes().define("UIInternal", build_demo_scene);
    scenes().define("Block_UI", build_game_scene);
    scenes().define("ppt", build_presentation_scene);
    scenes().define("SceneSwitchInteral", build_demo_entrance);
    // Where launchers send the viewer: by way of an empty scene, to the dispatcher.
    scenes().define("Empty", [] { make_node("GetNextScene").add<GetNextScene>(); });
    // Builds nothing of its own: its builder goes straight on to load the dispatcher's scene.
    scenes().define("RecordPlay", [] { scenes().load(dispatcher_scene()); });
}

}  // namespace tamri
