// What a lesson's model pages share: their cameras, and the tools that come out over the model.
#include "app/scenes/animation_panel.hpp"
#include "app/scenes/label_scenes.hpp"
#include "app/scenes/lesson_scene.hpp"
#include "app/scenes/mini_map.hpp"
#include "controls/layer_menu.hpp"
#include "core/language.hpp"
#include "courseware/elements/model_page.hpp"
#include "engine/render/screen.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

/// For a model as high as the page; the pool scales it.
constexpr Vec2 kToolCell{156, 156};
/// What the pause menu takes of the screen's edges.
constexpr float kMenuAbove = 156, kMenuBelow = 136;

/// Lays its node over the viewport of the model page's interface camera, and shows it while that camera is on. The
/// node stays active, as the label controllers in it work while the lesson plays.
class ModelFrame : public Component {
public:
    // Visibility goes through opacity and input, not through set_active, which would stop the
    // controllers inside. Without a camera, or with it off, the frame turns transparent, lets
    // input pass and keeps its last place.
    void late_update() override {
        const Camera* camera = ModelController::ModelUICam;
        const bool shown = camera && camera->enabled();
        const auto frame = ui::widget(node());
        frame.box().set_opacity(shown);
        frame.box().set_takes_input(shown);
        if (!shown) return;
        // Turns canvas units into a fraction of the screen's height. With a scale of 1 on a screen
        // 1080 high, the menu's 136 below becomes about 0.126 and its 156 above about 0.144.
        const float unit = node().first_upwards<ui::Canvas>()->scale() / screen().size().y;
        // Cuts the viewport back where the menu would cover it. With the numbers above, a
        // full-height page gives a frame from 0.126 to 0.856, while a page from 0.2 to 0.8 keeps
        // its own edges. The width is not reduced for the menu.
        frame.span(glm::max(camera->viewport.min(), {0, kMenuBelow * unit}),
                   glm::min(camera->viewport.max(), {1, 1 - kMenuAbove * unit}));
    }
};

// Such a camera draws no layers and starts disabled; what it contributes is its place in the
// order, its viewport and, where one is set, a backdrop.
Camera& add_camera(const std::string& name, int order) {
    auto& camera = make_node(name).add<Camera>();
    camera.layers = 0;
    camera.order = order;
    camera.set_enabled(false);
    return camera;
}

// The cameras start switched off. The background camera carries the backdrop that
// build_lesson_scene takes from the model's camera, so that the model can be drawn over other
// content.
void add_cameras(LessonScene& scene) {
    PPTResourcePool& pool = scene.pool;
    pool.ModelBgCamera = add_camera("ModelBgCamera", lesson_order::kModelBackground);
    pool.ModelBgCamera->backdrop = kBackdrop;
    pool.ModelUiCamera = add_camera("ModelUiCamera", lesson_order::kModelInterface);
    // The gate and the picker get the same camera as the pool, so they work from one and the same
    // viewport.
    scene.view.gate.uicam = scene.view.picker.UI2Camera = pool.ModelUiCamera;
    pool.LittleMapCam = build_mini_map().first_in_tree<Camera>();
    pool.LittleMapCam->set_enabled(false);
}

// Registers the grid with the pool, which scales the cells with the model's page. A tool grid made
// in another way would keep its size when the page is small.
Node& add_tool_grid(LessonScene& scene, Node& parent, const std::string& name) {
    const auto grid = ui::grid(parent, name, kToolCell, 1).gap(kTightGap);
    scene.pool.glgs.emplace_back(grid.box());
    return grid;
}

/// A button that looks on while `is_on` holds of the page's structures.
void add_switch(Node& grid, const char* name, ui::Face face, ui::Action action, bool (*is_on)(const SceneModels&)) {
    show_state(*ui::icon_button(grid, name, std::move(face), std::move(action)),
               [is_on] { return SceneModels::instance && is_on(*SceneModels::instance); });
}

void add_selection_tools(LessonScene& scene, Node& parent) {
    XT_AllButton& toolbar = scene.view.toolbar;
    Node& grid = ui::widget(add_tool_grid(scene, parent, "SelectionTools")).at(anchor::kTopLeft, {kGap, -kGap});
    // The first two switches follow the structure chosen last and look off while there is none.
    // The other two ask for the state of the rest of the body.
    add_switch(
        grid, "HideButton", {"visibility_off", {"隐藏", "Hide"}}, [&] { toolbar.Hide(); },
        [](const SceneModels& models) { return models.getLastChoose() && !models.getLastChoose()->isActive; });
    add_switch(
        grid, "TranslucentButton", {"opacity", {"透明", "Fade"}}, [&] { toolbar.Translucent(); },
        [](const SceneModels& models) { return models.getLastChoose() && models.getLastChoose()->isTranslucent; });
    add_switch(
        grid, "HideOther", {"layers_clear", {"隐藏其他", "Hide rest"}}, [&] { toolbar.HideOther(); },
        [](const SceneModels& models) { return models.HideOther_State(); });
    add_switch(
        grid, "TranslucentOther", {"blur_on", {"透明其他", "Fade rest"}}, [&] { toolbar.TranslucentOther(); },
        [](const SceneModels& models) { return models.TranOther_State(); });
}

/// The modes, and below them the layers, in one column of buttons that scrolls when the model is too low for it.
void add_scene_tools(LessonScene& scene, Node& parent) {
    XT_AllButton& toolbar = scene.view.toolbar;
    const auto rail = ui::scroll_view(parent, "SceneToolScroll");
    rail.span(anchor::kBottomRight, anchor::kTopRight, ui::Insets::sides(0, kGap));
    ui::widget(rail->content()).gap(kTightGap).pad({.right = kGap}).align(ui::Align::Start, ui::Align::Centre);

    Node& grid = add_tool_grid(scene, rail->content(), "SceneTools");
    // The toolbar keeps this button as well as being called by it, as in the label scenes.
    toolbar.ResetBtn = ui::icon_button(grid, "ResetButton", language().Button_Reset, [&] { toolbar.ResetModel(); });
    // A reset also drops the two flags for hiding and fading the rest, and passes the picker a
    // null choice, so that no structure remains selected from before.
    toolbar.scene_was_reset.connect([&picker = scene.view.picker] {
        SceneModels::instance->isHideOther = SceneModels::instance->isFadeOther = false;
        picker.GiveUiValue_new(nullptr);
    });
    add_switch(
        grid, "MultiSelectButton", {"done_all", {"多选", "Multi"}}, [&] { toolbar.OpenMultipleModel(); },
        [](const SceneModels& models) { return models.Multi_Selection(); });
    // SplitMode has to be on the camera's node already; the button takes its icon and caption from
    // the second entry of `splits`.
    auto& split = scene.view.camera.node().require<SplitMode>();
    add_switch(
        grid, "SplitButton", split.splits[1], [&] { split.OpenSplitMode(); },
        [](const SceneModels& models) { return models.Split_mode(); });
    // The layers take the cells of the tools above them, and grow and shrink with them.
    add_tool_grid(scene, rail->content(), "RightMenuManager").add<RightMenuManager>();
}

// Shows the names of the picked structure at the bottom of the page. The plate ignores input, so a
// drag across it still reaches what is behind, and a long name shrinks to one line within the 560
// units.
void add_name_plate(XT_TouchContorl& picker, Node& parent) {
    constexpr float kWidest = 560;
    const auto plate = ui::column(parent, "ExplainPanel").gap(0).pad(ui::Insets::sides(kMargin, kTightGap));
    plate.at(anchor::kBottom, {0, kGap}).max_size(kWidest, kWidest).surface(kSurface, kSmallRadius).hidden();
    plate.box().set_takes_input(false);
    const ui::TextStyle name{.bold = true, .align = ui::Align::Centre, .max_lines = 1, .shrink = true, .rich = false};
    picker.Chinese = ui::label(plate, "Chinese", {}, name);
    picker.English = ui::label(plate, "English", {},
                               {.size = kCaptionSize, .color = kAccentText, .align = ui::Align::Centre, .rich = false});
    ui::lead_in_language(*picker.Chinese, *picker.English);
    picker.expPanel = plate;
}

}  // namespace

// The cameras come first, then the frame, whose children are the picker's view, the tools and both
// kinds of labels. As ModelFrame moves and fades that one parent, they follow the page together.
void add_model_pages(LessonScene& scene) {
    add_cameras(scene);
    const auto frame =
        ui::group(ui::canvas("ModelCanvas", lesson_order::kModelCanvases, ui::Canvas::Scaling::Wide), "ModelFrame");
    frame.node().add<ModelFrame>();
    scene.view.picker.UI2Texture = ui::group(frame, "ModelView");

    PPTResourcePool& pool = scene.pool;
    // Has to be set before the three calls below, which build their tools inside it.
    pool.m_cvs = ui::group(frame, "ModelTools");
    add_selection_tools(scene, *pool.m_cvs);
    add_scene_tools(scene, *pool.m_cvs);
    add_name_plate(scene.view.picker, *pool.m_cvs);
    pool.s_cvs = ui::widget(build_numbered_labels(frame, scene.view.picker)).hidden();
    pool.sign_new_cvs = ui::group(frame, "MaskLabelHolder").hidden();
    // The page receives functions for the mask labels and the animation panel, not finished nodes,
    // so nothing of either is built here. Only the holder for the mask labels exists from the
    // start.
    pool.templates.model_page = [](Node& node, ModelElement& element) {
        auto& page = node.add<ModelController>();
        page.me = &element;
        page.mask_labels = build_mask_labels;
        page.animation_panel = build_animation_panel;
    };

    pool.listen(SceneModels::action_reported, &ModelController::addAction);
    // The message goes to the slide that is current when the press happens, and is dropped when
    // there is none.
    scene.view.gate.pressed_in_presenter.connect([](bool inside) {
        if (PPTController::currentSlideObj) PPTController::currentSlideObj->broadcast("SetModelCam", inside);
    });
}

}  // namespace tamri
