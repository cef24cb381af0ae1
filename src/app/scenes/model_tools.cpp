// The tools at the edges of a model scene, and the sheet with the rest of them.
#include "app/scenes/mini_map.hpp"
#include "app/scenes/model_scene.hpp"
#include "app/scenes/search_panel.hpp"
#include "controls/layer_menu.hpp"
#include "controls/pen.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/language.hpp"
#include "engine/render/screen.hpp"
#include "viewer/cursor.hpp"
#include "viewer/gestures.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/search.hpp"
#include "views/undo.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

/// Where the things that hang below the top bar begin.
constexpr float kBelowTopBar = 188;

// The pen's node sits on this layer and its camera is masked to the same one, so both uses must
// change together.
constexpr int kPenLayer = 9, kPenCameraOrder = 20;
// The position in this list becomes the colour's index in the pen. The bar shows them in this
// order, and the first is the one chosen when the pen is built.
constexpr Color kPenColors[] = {kBad, kWarning, kGood, kAccent, colors::kWhite};

/// Two buttons in one cell, of which one is shown: the first while the mode is off.
std::pair<Node*, Node*> switch_pair(Node& parent, const std::string& name, ui::Face face, const ui::Action& action) {
    // The first button gets the face as it came in. The on flag is set after it is built, so it
    // marks the second button alone.
    Node& off = ui::icon_button(parent, name, face, action);
    face.on = true;
    // Both buttons run the same action, and nothing here swaps them. Whoever receives the pair has
    // to hide one and show the other when the mode changes.
    return {&off, &ui::icon_button(parent, name, face, action).hidden().node()};
}

/// After an undo or a reset, the next press of "hide rest" or "fade rest" must do what it says.
void forget_others_switches() {
    if (SceneModels* models = SceneModels::instance) models->isHideOther = models->isFadeOther = false;
}

// The state is read at the press, not when the button is built, so the switch stays right if
// something else has changed isboom in between.
void switch_explosion(boom& explosion) {
    explosion.Switch(!explosion.isboom);
}

void add_mode_label(ModelScene& scene) {
    auto pill = ui::row(ui::group(scene.controls, "Mode"), "ModeLabel")

                    .pad(ui::Insets::sides(kMargin, kTightGap))
                    .surface(kAccent, ui::Panel::kRound);
    // The pill lies over the model, so it must not take the presses and drags meant for what is
    // behind it.
    pill.box().set_takes_input(false);
    // Beside the tools, clear of the body's head.
    ui::on_screen_shape(
        pill, [pill](bool landscape) { pill.at(anchor::kTopLeft, landscape ? Vec2(344, -208) : Vec2(188, -184)); });
    auto& info = scene.canvas.add<ShowInfo>();
    info.showTxt = ui::label(pill, "ModeText", {}, {.size = kSmallSize, .color = kOnAccent, .bold = true});
    // The pill starts hidden with an empty text. ShowInfo is given both the area and the label,
    // and nothing here shows them again.
    info.area = pill.hidden();
}

void add_pen_color(dramline& pen, Node& palette, Color color) {
    constexpr float kSwatch = 64, kRing = 88;
    // The size before the push is the index this colour is about to get. With two colours already
    // there, the third is named PenColor2 and its button chooses 2. This holds as long as the
    // colour is pushed in the same call.
    const int index = static_cast<int>(pen.color.size());
    auto button = ui::tile(palette, fmt::format("PenColor{}", index), [&pen, index] {
                      pen.ChooseColor(index);
                  }).size(kTouchSize, kTouchSize);
    // The tile is invisible and there just to be pressed: it has the full touch size, while the
    // visible swatch measures 64 and the ring 88, which puts the ring 12 units outside the swatch
    // on either side.
    button->set_tint(colors::kClear);
    ui::panel(button, "Swatch", color, ui::Panel::kRound).floating().size(kSwatch, kSwatch);
    auto ring = ui::panel(button, "Ring", kText).floating().size(kRing, kRing);
    ring->set_style({.radius = ui::Panel::kRound, .outline = 5});
    pen.color.push_back(color);
    // It is the ring that is stored here, not the tile that is pressed. It has to be pushed
    // together with the colour, so that one index fits both lists.
    pen.colorButton.push_back(ring);
}

// Gives back the empty grid for the section's buttons, not the heading above it.
Node& add_section(Node& parent, const std::string& name, ui::Phrase heading) {
    ui::label(parent, name + "Heading", std::move(heading), {.size = kSmallSize, .color = kMutedText});
    return ui::grid(parent, name, kIconButtonSize);
}

/// Shows the viewing distance, and sets it.
class DistanceSlider : public Component {
public:
    void awake() override {
        auto& slider = node().require<ui::Slider>();
        listen(slider.pressed, [] { XT_MouseFollowRotation::instance->disDown(); });
        listen(slider.released, [] { XT_MouseFollowRotation::instance->disUp(); });
        listen(slider.changed, [](float distance) {
            // The slider moves the camera only while disCon is set, and late_update below moves
            // the slider only while it is not. The two conditions must stay opposite, or the
            // slider and the camera would drive each other.
            if (XT_MouseFollowRotation::instance->disCon) Interaction::instance->zoom_within_limits(distance);
        });
    }

    void late_update() override {
        if (XT_MouseFollowRotation::instance->disCon) return;
        auto& slider = node().require<ui::Slider>();
        // The upper end is never allowed below the lower one. With a minimum of 5 and a maximum of
        // 3 the range becomes 5 to 5 instead of running backwards.
        slider.set_range(Interaction::minDistance, std::max(Interaction::minDistance, Interaction::maxDistance));
        // The distance is the local z of the Interaction node, read again at each update, so
        // zooming by other means moves the knob too.
        slider.set_value_quietly(Interaction::instance->node().local_position().z);
    }
};

void add_view_section(ModelScene& scene, Node& parent) {
    // The buttons' actions outlive this call. They capture the object behind this reference, which
    // therefore has to live as long as the sheet does.
    XT_MouseFollowRotation& gate = scene.gate;
    Node& views = add_section(parent, "Views", {"视角", "View"});
    ui::icon_button(views, "ResetViewButton", {"home", {"正面", "Front"}},
                    [&toolbar = scene.toolbar] { toolbar.ResetView(); });
    ui::icon_button(views, "TurnButton", {"rotate_90_degrees_ccw", {"转身", "Turn"}}, [&] { gate.Rot_X(); });
    ui::icon_button(views, "TopBottomButton", {"swap_vert", {"顶／底", "Top, base"}}, [&] { gate.TorD(); });
    // The on state is asked from is_360 and not kept by the button, so a spin that is ended
    // elsewhere does not leave it lit.
    show_state(*ui::icon_button(views, "SpinButton", {"3d_rotation", {"旋转", "Spin"}}, [&] { gate.To_360(); }),
               [&] { return gate.is_360; });

    auto row = ui::row(parent, "Distance");
    ui::icon(row, "Near", "zoom_in", kIconSize, kMutedText);
    gate.distanceControl = ui::slider(row, "DistanceSlider").grow();
    // Goes on the slider's own node, because DistanceSlider requires a ui::Slider beside it.
    gate.distanceControl->node().add<DistanceSlider>();
    ui::icon(row, "Far", "zoom_out", kIconSize, kMutedText);
}

void add_switch_section(ModelScene& scene, Node& parent) {
    XT_AllButton& toolbar = scene.toolbar;
    Node& switches = add_section(parent, "Switches", {"界面", "On screen"});
    // Pairs a button with a question about its state. The flip action changes the state elsewhere,
    // and is_on reads it back from there, so no switch in this section keeps a copy that could go
    // stale.
    const auto add = [&](const char* name, ui::Face face, ui::Action flip, std::function<bool()> is_on) {
        show_state(*ui::icon_button(switches, name, std::move(face), std::move(flip)), std::move(is_on));
    };
    add(
        "InfoSwitch", {"subject", {"说明", "Notes"}}, [&picker = scene.picker] { picker.toggleExpPanel(); },
        [] { return PublicClass::isShowExpPanel; });
    add(
        "LeftMenuSwitch", {"build", {"工具", "Tools"}}, [&] { toolbar.MenuHideBgLClick(); },
        [&] { return toolbar.isShowLeftMenu; });
    if (PPTGlobal::PPTEnv == PPTEnvironment::pc || PPTGlobal::PPTEnv == PPTEnvironment::demo_pc) {
        MoudleController& window = scene.keys;
        // Runs once while the sheet is built, before either of the two window buttons can be
        // pressed.
        window.get_process_hwnd();
        ui::icon_button(switches, "RotateDisplayButton", {"screen_rotation", {"转屏", "Rotate"}},
                        [&] { window.RotateUI(); });
        ui::icon_button(switches, "MaximiseButton", {"crop_free", {"最大化", "Maximise"}},
                        [&] { window.set_win_max(); });
    }
    // RightMenu is set by add_layer_menu and littlemapObject by add_mini_map. Both must have run
    // before the sheet is built, or their switches are left out, which is also what happens in a
    // scene that has no such part.
    if (toolbar.RightMenu) {
        add(
            "RightMenuSwitch", {"layers", {"分层", "Layers"}}, [&] { toolbar.MenuHideBgRClick(); },
            [&] { return toolbar.isShowRightMenu; });
    }
    if (Node* map = toolbar.littlemapObject) {
        // The map's own active flag is the state: a press asks for its opposite, and the same flag
        // lights the button. The pointer is captured by value because the variable ends with this
        // block.
        add(
            "MiniMapSwitch", {"accessibility", {"小地图", "Mini-map"}},
            [&toolbar, map] { toolbar.SetLittleMapSwitch(!map->active()); }, [map] { return map->active(); });
    }
}

}  // namespace

void add_undo_button(ModelScene& scene) {
    auto& undo = scene.camera.node().add<CommandManager>();
    undo.Backbtn = ui::icon_button(scene.left, "UndoButton", {"undo", {"撤销", "Undo"}}, [&] {
        // The flags are cleared after the undo has run, so that nothing it leaves in them lasts
        // until the next press.
        undo.RevocationCommand();
        forget_others_switches();
    });
}

void add_reset_button(ModelScene& scene) {
    // Tied to the signal and not to the button below, so a reset started from anywhere else clears
    // the flags as well when it raises the signal. ResetBtn is read by add_search, so this
    // function has to run before that one.
    scene.toolbar.scene_was_reset.connect(&forget_others_switches);
    scene.toolbar.ResetBtn = ui::icon_button(scene.left, "ResetButton", language().Button_Reset,
                                             [&toolbar = scene.toolbar] { toolbar.ResetModel(); });
}

void add_mode_buttons(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    // Both buttons call OpenMultipleModel, which therefore has to tell switching on from switching
    // off by itself.
    std::tie(toolbar.openMu, toolbar.closeMu) = switch_pair(
        scene.left, "MultiSelectButton", {"done_all", {"多选", "Multi"}}, [&] { toolbar.OpenMultipleModel(); });

    // SplitMode must already be on the camera's node. It also supplies the face of its button.
    auto& split = scene.camera.node().require<SplitMode>();
    split.split = ui::icon_button(scene.left, "SplitButton", split.splits[1], [&] { split.OpenSplitMode(); });
    add_mode_label(scene);
}

void add_pen(ModelScene& scene) {
    ui::icon_button(scene.left, "PenButton", language().Button_Printting,
                    [&toolbar = scene.toolbar] { toolbar.EnterOrExitprintingModel(true); });
}

void build_pen(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    Node& eye = make_node("PenCamera");
    eye.set_layer(kPenLayer);
    auto& camera = eye.add<Camera>();
    // The drawing has a flat camera of its own, which sees the pen's layer and nothing else. It
    // starts switched off, as the bar starts hidden.
    camera.orthographic = true;
    camera.layers = layer_bit(kPenLayer);
    camera.order = kPenCameraOrder;
    camera.set_enabled(false);
    auto& pen = eye.add<dramline>();

    auto bar = ui::toolbar(scene.windows, "PenBar").at(anchor::kBottom, {0, kMargin}).gap(kTightGap);
    for (const Color color : kPenColors) add_pen_color(pen, bar, color);
    ui::icon_button(bar, "PenClearButton", {"delete", {"清除", "Clear"}}, [&] { pen.ClearDrawLine(); });
    ui::icon_button(bar, "PenDoneButton", {"check", {"完成", "Done"}},
                    [&] { toolbar.EnterOrExitprintingModel(false); });
    // Has to follow the loop, because the index refers to the lists that add_pen_color fills.
    pen.ChooseColor(0);
    toolbar.ShareListUI = bar.hidden();
}

namespace {

/// Ends the layer menu above the selection bar. On a wide screen they share the right edge, and the bar rides up with
/// the info panel, so the menu then grows shorter. Where the buttons do not fit, they get lower, down to the height
/// of a finger; where they still do not, the menu scrolls and ends on a whole button.
class LayerMenuFit : public Component {
public:
    explicit LayerMenuFit(Node& grid) : grid_(grid) {}

    // Works out how much height is left between the top bar and whatever lies below the menu,
    // counts the buttons, and calls fit when one of the two has changed.
    void late_update() override {
        constexpr float kAboveBar = 400, kAboveWideBar = 520;
        const bool landscape = screen().landscape();
        float bottom = landscape ? kAboveWideBar : kAboveBar;
        // The search is made once, at the first update, and its result is kept even when it is
        // null, so a scene without the dock is not searched again each frame. Hidden nodes are
        // included because the dock may be inactive at that moment.
        if (!std::exchange(looked_for_dock_, true))
            dock_ = find_node("SelectionDock", Inactive::Include);  // not every scene has one
        // The dock's own position is used while it is up, so the menu shortens as the bar rides
        // higher. Otherwise the fixed allowance above stands.
        if (landscape && dock_ && dock_->active()) bottom = dock_->local_position().y + kSelectionBarHeight + kGap;
        // Pixels divided by the canvas scale give canvas units, in which the other lengths here
        // are measured: 2160 pixels at a scale of 2 are 1080 units.
        const float height = screen().size().y / node().first_upwards<ui::Canvas>()->scale();
        // The extra gap on a wide screen is the one by which add_layer_menu hangs the view lower,
        // so the two places must agree. On a very low screen the result stops at 0.
        const float tallest = std::max(0.f, height - kBelowTopBar - (landscape ? kGap : 0) - bottom);
        // Counts just the active buttons, since the rows are worked out from those that are shown.
        const int buttons = static_cast<int>(std::ranges::count_if(grid_->children(), &Node::active));
        // Skips the layout work when nothing has changed. After a change of height the second
        // exchange is not reached, so the count is compared at the next update, which can cost one
        // more fit.
        if (std::exchange(tallest_, tallest) == tallest && std::exchange(buttons_, buttons) == buttons) return;
        fit(tallest, buttons);
    }

private:
    void fit(float tallest, int buttons) {
        constexpr float kNatural = RightMenuManager::kButtonSize.y;
        ui::Arrangement cells = ui::Box::of(*grid_).arrangement();
        // Rounds up: 11 buttons in 5 columns give (11 + 4) / 5 = 3 rows. The inner limits keep a
        // column count of 0 from dividing by zero, and the outer one gives an empty menu one row,
        // since the row count is a divisor below.
        const int rows = std::max(1, (buttons + std::max(cells.columns, 1) - 1) / std::max(cells.columns, 1));
        const float gap = cells.gap.y;
        // There is one gap fewer than there are rows. With 500 units, 5 rows and a gap of 10, the
        // buttons share 460 and get 92 each.
        const float fitting = (tallest - static_cast<float>(rows - 1) * gap) / static_cast<float>(rows);
        cells.cell.y = std::clamp(fitting, kTouchSize, kNatural);
        // The arrangement is written back only when the cell height really differs, so an
        // unchanged menu is not laid out again.
        if (cells != ui::Box::of(*grid_).arrangement()) ui::Box::of(*grid_).set_arrangement(cells);
        const float pitch = cells.cell.y + gap;
        // The last row has no gap after it, so one is added before dividing and taken off at the
        // end. With 500 units, cells of 90 and a gap of 10, the pitch is 100, five rows fit and
        // the view ends at 490. At least one row is assumed, which the minimum below cuts back to
        // the room there is.
        const float whole = std::max(1.f, std::floor((tallest + gap) / pitch)) * pitch - gap;
        ui::widget(node()).max_size(1e6f, std::min(tallest, whole));
    }

    Handle<Node> grid_;
    int buttons_ = -1;
    Handle<Node> dock_;
    bool looked_for_dock_ = false;
    // The height is never below 0, so -1 differs from any real one and the first update is sure to
    // fit the menu.
    float tallest_ = -1;
};

/// Puts the mini-map away while the pen is out, as the rest of the interface, and brings it back as it was: the pen's
/// bar takes the bottom edge.
class MiniMapAwayForPen : public Component {
public:
    explicit MiniMapAwayForPen(Node& map) : map_(map) {}

    void late_update() override {
        if (std::exchange(drawing_, XT_AllButton::isPrintMode) == drawing_ || !map_) return;
        // Must be read before the next line switches the map off. A map that was already hidden is
        // remembered as hidden and stays so when the pen is put away.
        if (drawing_) shown_ = map_->active();
        map_->set_active(!drawing_ && shown_);
    }

private:
    Handle<Node> map_;
    bool drawing_ = false, shown_ = false;
};

}  // namespace

void add_layer_menu(ModelScene& scene) {
    constexpr float kWideColumns = 5;
    constexpr Vec2 kCell = RightMenuManager::kButtonSize;

    Node& holder = ui::group(scene.controls, "RightMenu");
    auto view = ui::scroll_view(holder, "LayerScroll");
    ui::widget(view->content()).pad({.right = kGap});
    auto grid = ui::grid(view->content(), "RightMenuManager", kCell).gap(kTightGap + 4);
    grid.node().add<RightMenuManager>();
    view.node().add<LayerMenuFit>(grid);
    // The widgets are captured by value because this function's variables are gone by the time the
    // screen changes its shape.
    ui::on_screen_shape(view, [=](bool landscape) {
        // The content is padded by kGap on the right. Moving the view outwards by the same amount
        // leaves the buttons kPadding from the screen's edge.
        view.at(anchor::kTopRight, {kGap - kPadding, -kBelowTopBar - (landscape ? kGap : 0)});
        grid.arrange([&](ui::Arrangement& cells) {
            cells.columns = landscape ? kWideColumns : 1;
            cells.from_right = true;
        });
    });
    // The toolbar gets the holder and the busy list gets the view inside it. As they are two
    // nodes, hiding the menu while busy does not overwrite whether the holder itself is shown.
    scene.toolbar.RightMenu = holder;
    scene.hide_when_busy(view);
}

void add_mini_map(ModelScene& scene) {
    Node& map = build_mini_map();
    set_little_map_viewport(map, 0);
    scene.toolbar.littlemapObject = scene.picker.littlemapObject = map;
    scene.clean_view.models.emplace_back(map);
    // Sits on the canvas and not on the map, since it has to keep running while the map is
    // inactive in order to bring it back.
    scene.canvas.add<MiniMapAwayForPen>(map);
    AsyncLoadModel& loading = scene.camera.node().require<AsyncLoadModel>();
    loading.needCloseWhenAsyncLoad.emplace_back(map);
}

void add_search(ModelScene& scene) {
    auto& entrance = build_search_panel(scene.windows).add<EntranceMoudleController>();
    scene.toolbar.searchBut = ui::icon_button(scene.top_right, "SearchButton", language().Button_search, [&] {
        // The flag is taken from the panel itself before each switch. Without this, the first
        // press after the panel closed by itself would act on an old value.
        entrance.open = entrance.node().active();  // the panel also closes by itself
        entrance.SwitchMoudle();
    });
    scene.keys.closes_on_back.emplace_back([&panel = entrance.node()] {
        // Read before the panel is closed, because the answer tells whether the back key was used
        // here. Asked afterwards, it would be false although the press had just closed the panel.
        const bool open = panel.active();
        if (open && SearchStructTree::instance) SearchStructTree::instance->SearchCompleteClick();
        return open;
    });
    // Copies the reset button as it is now, so add_reset_button has to come first.
    scene.camera.node().add<ModelSearch>().reset = scene.toolbar.ResetBtn;
}

void add_more_sheet(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    const ui::Window sheet =
        ui::sheet(scene.windows, "SettingPanel", {"更多", "More"}, [&] { toolbar.OpenOrCloseSettingPanel(false); });
    toolbar.SettingPanel = sheet.root.hidden();
    ui::icon_button(scene.top_right, "MoreButton", {"more_horiz", {"更多", "More"}},
                    [&] { toolbar.OpenOrCloseSettingPanel(!toolbar.SettingPanel->active()); });
    // Works as the handler of the search panel does: it reports that the press was used only if
    // the sheet was open when it came.
    scene.keys.closes_on_back.emplace_back([&toolbar] {
        const bool open = toolbar.SettingPanel->active();
        if (open) toolbar.OpenOrCloseSettingPanel(false);
        return open;
    });

    Node& sections = ui::scroll_view(sheet.body, "MoreScroll").grow()->content();
    ui::widget(sections).gap(kGap).pad({.right = kGap});
    // Set before any tool is added to it. add_pointer_tools also uses this grid, so it has to run
    // after this function.
    scene.more_tools = &add_section(sections, "MoreTools", {"工具", "Tools"});
    add_view_section(scene, sections);
    add_switch_section(scene, sections);

    scene.add_more_tool("HostSearchButton", {"find_in_page", {"查资料", "Look up"}}, [&] { toolbar.ClickSearch(); });
    scene.add_more_tool("HostVideoButton", {"ondemand_video", {"视频", "Videos"}}, [&] { toolbar.ClickVideo(); });
}

void add_pointer_tools(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    // The result is used without a test, so a TouchCtrl must exist before the pointer tools are
    // added.
    TouchCtrl& gestures = *find_component<TouchCtrl>("TouchCtrl");
    gestures.cursor = build_cursor(scene.canvas);
    show_state(
        *scene.add_more_tool("CursorButton", {"near_me", {"光标", "Cursor"}}, [&] { gestures.OpenOrCloseCursor(); }),
        [] { return TouchCtrl::isCurMode; });

    // Hands over the function itself, not a pointer built by it.
    toolbar.MouseUI = build_drag_pointer;
    std::tie(toolbar.mouseEye, toolbar.mouseImage) =
        switch_pair(*scene.more_tools, "BoxSelectButton", {"gps_fixed", {"准星", "Sight"}}, [&] {
            // The sheet is closed first, so that it does not cover the model on which the choice
            // is then made.
            toolbar.OpenOrCloseSettingPanel(false);
            toolbar.OpenMouseChooseModel();
        });

    auto& explosion = scene.camera.node().add<boom>();
    show_state(*scene.add_more_tool("ExplodeButton", {"zoom_out_map", {"爆炸", "Explode"}},
                                    [&] { switch_explosion(explosion); }),
               [&] { return explosion.isboom; });
}

}  // namespace tamri
