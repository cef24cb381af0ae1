/*
 * Puts together the scene around a body: first the camera's rig with its controllers, then a
 * canvas with the title, the back button, the tool areas, the pen and the exit dialog, and for
 * "UI2" the long list of optional pieces. A `ModelScene` carries references to the nodes and
 * components from one step to the next and is gone once the scene is built. Handlers that live on
 * therefore capture the components or nodes they need, not the struct. What has to follow changing
 * state is asked for it in every frame by a small component.
 */
#include "app/scenes/model_scene.hpp"

#include "app/scenes/scenes.hpp"
#include "core/global_state.hpp"
#include "core/screen_adapters.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scenes.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"
#include "views/scene_command.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

// The windows lie over the controls, and the exit dialog over both.
constexpr int kWindowsOrder = ui::Canvas::kDefaultOrder + 10, kExitOrder = ui::Canvas::kDefaultOrder + 50;
constexpr float kTopBarHeight = 160, kTitleWidth = 420, kWideTitleWidth = 620;

/// Calls a step in every frame.
class Follower : public Component {
public:
    explicit Follower(std::function<void()> step) : step_(std::move(step)) {}
    void late_update() override { step_(); }

private:
    std::function<void()> step_;
};

/// The title stands over the body, so on a plate.
Node& build_title(Node& parent) {
    // The scene can also be built without an app record; the title is then empty.
    const std::string name = PublicClass::app ? PublicClass::app->struct_name : "";
    const ui::TextStyle style{
        .size = kTitleSize, .bold = true, .max_lines = 2, .shrink = true, .balanced = true, .rich = false};
    const auto plate = ui::plate(parent, "TitlePlate");
    ui::label(plate, "ContentTitle", name, style);
    if (name.empty()) plate.hidden();  // a record without a name would leave an empty plate over the body
    return plate;
}

/// The tools stand in one column down the left edge, or in two where the screen is low. The rest of the top bar lines
/// up with the back button.
void lay_out_edges(ModelScene& scene, Node& top_left, Node& title) {
    auto& adapter = scene.canvas.add<UI2Adaption>();
    adapter.topLeftGrid = top_left.get<ui::Box>();
    adapter.leftListGrid = scene.left.get<ui::Box>();
    adapter.regular_unit = 1.24f;
    adapter.compact_unit = 0.83f;
    // This callback outlives the build, so the parts of `scene` that it needs are captured one by
    // one. Do not use `scene` itself inside.
    ui::on_screen_shape(scene.canvas, [&, &left = scene.left, &top_right = scene.top_right](bool landscape) {
        // Comes first, because the padding and the cell size read below are its results.
        adapter.lay_out();
        const ui::Arrangement& back = adapter.topLeftGrid->arrangement();
        const float top = -back.padding.top;
        // Offsets from the top are negative. One column starts 160 units down, clear of the top
        // bar; the compact form starts at the very top.
        ui::widget(left).at(anchor::kTopLeft, {0, UI2Adaption::compact() ? 0 : -kTopBarHeight});
        ui::widget(top_right).at(anchor::kTopRight, {-kPadding, top});
        // Level with the back button, whatever the number of lines.
        ui::widget(title)
            .at(anchor::kLeft, {back.padding.left + back.cell.x + kMargin, top - back.cell.y / 2})
            .place([](ui::Placement& p) { p.anchor_min = p.anchor_max = anchor::kTopLeft; });
        const float width = (landscape ? kWideTitleWidth : kTitleWidth) - 2 * kMargin;
        // The height is the back button's cell less two tight gaps, so a long title shrinks
        // instead of growing past the button.
        ui::widget(*title.find("ContentTitle")).max_size(width, back.cell.y - 2 * kTightGap);
    });
}

void build_exit_panel(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    auto panel = ui::panel(ui::canvas("ExitCanvas", kExitOrder), "BackPanel", colors::kClear).fill();
    // The panel fills the screen although it is clear, so it would otherwise swallow input meant
    // for the controls.
    panel->blocks_input = false;
    // Parked away from its place at first, by the distance that the toolbar defines.
    panel.node().set_local_position({0, XT_AllButton::kExitPanelAway, 0});
    toolbar.BackPanel = panel;

    const ui::Window dialog = ui::dialog(panel, "Image", {"退出", "Leave"});
    ui::label(dialog.body, "ExitQuestion", {"确定要退出当前内容吗？", "Do you want to leave this content?"});
    // The handlers use `toolbar`, a component that stays, and must not reach for `scene`.
    ui::text_button(dialog.actions, "ExitCancel", {.caption = {"取消", "Stay"}}, [&] { toolbar.BackCancel(); });
    // Passes false, where the back button in the top bar passes true.
    ui::text_button(
        dialog.actions, "ExitConfirm", {.caption = {"退出", "Leave"}}, [&] { toolbar.Quit(false); },
        ui::Emphasis::Primary);
    dialog.root.hidden();
}

}  // namespace

void show_state(ui::Button& button, std::function<bool()> is_on) {
    // The step is on the button's own node, so the reference it holds goes away together with the
    // button.
    button.node().add<Follower>([&button, is_on = std::move(is_on)] { button.set_on(is_on()); });
}

void show_while(Node& node, std::function<bool()> holds) {
    node.set_active(false);
    // The step is on the parent, because a node that is switched off could not switch itself on
    // again. The node must already have a parent, and must not be destroyed before it.
    node.parent()->add<Follower>([&node, holds = std::move(holds)] { node.set_active(holds()); });
}

void add_caption(Node& parent, const std::string& name, std::function<ui::Phrase()> text) {
    constexpr float kWidest = 1000;
    const auto pill = ui::row(parent, name + "Pill")
                          .at(anchor::kBottom, {0, kPadding})
                          .max_size(kWidest, kWidest)
                          .pad(ui::Insets::sides(kPadding, kGap))
                          .surface(kSurface);
    // The pill lies over the view at the bottom and must let touches through.
    pill.box().set_takes_input(false);
    ui::Label& label = *ui::label(pill, name, {}, {.align = ui::Align::Centre, .max_lines = 2, .rich = false});
    // The condition also sets the text. It runs while the pill is hidden too, so the caption comes
    // back as soon as `text` gives something.
    show_while(pill, [&label, text = std::move(text)] {
        label.set_text(text());
        return !label.text().empty();
    });
}

Node& mini_map_holder(ModelScene& scene) {
    Node& map = *scene.toolbar.littlemapObject;
    // The first call makes the holder and later calls find it as the parent. `littlemapObject`
    // must be set by then.
    if (!map.parent()) map.set_parent(&make_node("MiniMapHolder"));
    return *map.parent();
}

ModelView build_model_view() {
    Camera& camera = build_orbit_rig().camera();
    Node& eye = camera.node();
    // Braces are evaluated from left to right, so the components are added in this order. The
    // presets are only looked up, as the rig must already have them; `ChooseModel` gets a node of
    // its own.
    ModelView view{camera,
                   eye.add<XT_MouseFollowRotation>(),
                   eye.require<CameraPresets>(),
                   eye.add<XT_TouchContorl>(),
                   eye.add<XT_AllButton>(),
                   make_node("ChooseModel").add<ChooseModel>()};
    view.gate.emptyBox = eye.parent();
    view.gate.uicam = find_component<Camera>("UICamera");
    view.toolbar.MainCamera = camera;
    eye.add<SplitMode>();
    eye.add<BoxControll>();

    // Shared by the two handlers, which outlive this function. It is empty until the first gesture
    // starts.
    const auto before_gesture = std::make_shared<std::optional<PlayerCommand>>();
    // Makes a fresh command at each start, replacing that of the gesture before.
    view.gate.lightening.connect([before_gesture] { before_gesture->emplace(); });
    // Relies on a start having come first, since the optional is not checked.
    view.gate.lightening_over.connect([before_gesture] { (*before_gesture)->RevocationCommand(); });
    return view;
}

ModelScene build_model_scene() {
    const ModelView view = build_model_view();
    Node& canvas = ui::canvas("MainUICanvas");
    Node& top_bar = ui::group(canvas, "TopBar");
    Node& controls = ui::group(ui::group(canvas, "ModelUI"), "Controls");
    // The values follow the order of the fields, with the base first. That order also decides
    // which node is made first under `controls`.
    ModelScene scene{view,
                     canvas,
                     controls,
                     ui::row(controls, "TopRight").gap(kTightGap + 4),
                     ui::grid(ui::group(controls, "LeftMenu"), "LeftTools", kIconButtonSize),
                     ui::canvas("Windows", kWindowsOrder),
                     canvas.add<MoudleController>(),
                     canvas.add<UiANIMA>()};
    // Three nested levels are handed out: "ModelUI" here, "Controls" to the toolbar as its main
    // menu, and "LeftMenu" below that. Each can be hidden without touching the state of the
    // others.
    scene.start.model_ui = controls.parent();
    scene.toolbar.MainMenuUI = controls;
    scene.toolbar.LeftMenu = scene.left.parent();
    scene.clean_view.isMan = false;

    Node& top_left = ui::grid(top_bar, "TopLeft", kIconButtonSize).at(anchor::kTopLeft);
    // `toolbar` is captured by itself because `scene` is a local that ends with the build.
    ui::icon_button(top_left, "BackButton", {"arrow_back", {"返回", "Back"}},
                    [&toolbar = scene.toolbar] { toolbar.Quit(true); });

    for (Node* part : {&top_bar, &scene.top_right, &scene.left}) scene.hide_when_busy(*part);

    lay_out_edges(scene, top_left, build_title(top_bar));
    auto& loading = scene.camera.node().add<AsyncLoadModel>();
    // The top bar is not under `controls`, so the way back remains while a model loads.
    loading.needCloseWhenAsyncLoad = {controls};
    build_loading_display(loading, canvas);
    build_pen(scene);
    build_exit_panel(scene);
    return scene;
}

void ModelScene::hide_when_busy(Node& node) {
    // The node goes into both lists, one of the toolbar and one of the clean view, as each hides
    // its nodes on its own occasion.
    toolbar.ShareHideBtnGroup.emplace_back(node);
    clean_view.models.emplace_back(node);
}

ui::Widget<ui::Button> ModelScene::add_more_tool(const std::string& name, ui::Face face, ui::Action action) {
    // `more_tools` must be set, so `add_more_sheet` has to run first. The handler captures the
    // toolbar and not `this`, which does not last.
    return ui::icon_button(*more_tools, name, std::move(face), [&toolbar = toolbar, action = std::move(action)] {
        // The sheet closes before the action runs, so what the action opens is not affected by the
        // closing.
        toolbar.OpenOrCloseSettingPanel(false);
        action();
    });
}

ModelScene build_full_model_scene() {
    ModelScene scene = build_model_scene();
    // The order matters: the info panel and the selection bar come before the quiz, and the "more"
    // sheet before the pieces that put a tool in it. Each entry must take a `ModelScene&` and
    // return nothing, or the list has no common type.
    for (const auto add :
         {add_layer_menu, add_info_panel, add_selection_bar, add_undo_button, add_reset_button, add_mode_buttons,
          add_pen, add_mini_map, add_search, add_help, add_more_sheet, add_pointer_tools, add_bookmarks, add_sharing,
          add_gif_recorder, add_ar_loader, add_pronunciation, add_name_plates, add_quiz}) {
        add(scene);
    }
    return scene;
}

void define_model_scene() {
    // Only registers the builder under the name. The struct is dropped at the end of the builder,
    // while the nodes stay in the scene.
    scenes().define("UI2", [] {
        ModelScene scene = build_full_model_scene();
        add_clinical_views(scene);
    });
}

}  // namespace tamri
