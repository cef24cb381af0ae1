// What a model scene shows about the selection, along its bottom edge.
#include "app/scenes/model_scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/typesetting.hpp"
#include "viewer/mini_map.hpp"
#include "viewer/model.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

/// The panel slides between the toolbar's fixed heights, along a rail placed so that this much shows when lowered.
constexpr float kLoweredHeight = 230;
constexpr float kRailHeight = kLoweredHeight - XT_AllButton::kExplainLowered;
constexpr float kRaisedHeight = kRailHeight + XT_AllButton::kExplainRaised;
/// On a wide screen the panel and the bar keep to the right of the body.
constexpr float kWideDockWidth = 700;

void dock(Node& node, bool landscape, float height) {
    const auto widget = ui::widget(node);
    if (landscape) {
        widget.at(anchor::kBottomRight, {-kMargin, height}).size(kWideDockWidth, 0);
    } else {
        widget.span(anchor::kBottomLeft, anchor::kBottomRight).height(0);
        node.set_local_position({0, height, 0});
    }
}

/// Gives the panel a hint while it has no texts, and turns its arrow the way that it will slide.
class InfoPanelLook : public Component {
public:
    Handle<ui::Label> name;
    Handle<Node> hint;
    Handle<ui::Button> arrow;

    void late_update() override {
        hint->set_active(name->text().empty());
        arrow->set_face({raised() ? "expand_more" : "expand_less"});
    }

    bool raised() const {
        return node().local_position().y > (XT_AllButton::kExplainRaised + XT_AllButton::kExplainLowered) / 2;
    }
};

/// Keeps the bar above the info panel, and its buttons true to the selection.
class SelectionBar : public Component {
public:
    void late_update() override {
        XT_AllButton& toolbar = *XT_AllButton::Instance;
        const Node* panel = toolbar.ExplainPanel;
        const float height = panel && panel->active() ? kRailHeight + panel->local_position().y + kGap : kMargin;
        const bool moves = node().local_position().y != height;
        node().set_local_position({node().local_position().x, height, 0});
        // The first tap on a structure opens the info panel, and the bar rises with it, maybe under the finger: the
        // second tap of a double tap is for the structure, not for a tool that came to lie over it meanwhile.
        const XT_TouchContorl* picker = XT_TouchContorl::Instance.get();
        const bool waits = picker && picker->awaits_second_tap();
        shielded_for_ = !waits  ? 0
                        : moves ? XT_TouchContorl::kDoubleTapGap
                                : std::max(0.f, shielded_for_ - frame_clock().delta);
        ui::Box::of(node()).set_takes_input(shielded_for_ == 0);

        SceneModels* models = SceneModels::instance;
        if (!models) return;
        // The outcome of the last hide or fade says nothing about a structure that was picked since, or after an undo.
        const Model* last = models->getLastChoose();
        models->isHide = last && !last->isActive;
        models->isTran = last && last->isTranslucent;

        const std::array state{models->isHide, models->isTran, models->HideOther_State(), models->TranOther_State()};
        if (std::exchange(shown_, state) == state) return;
        toolbar.SetHideBtnAndTranslucentBtn();
        toolbar.SetHideAndFadeOtherBtn();
    }

private:
    std::array<bool, 4> shown_{};
    float shielded_for_ = 0;  ///< seconds
};

/// Ends the note's window on a whole line above where the panel leaves the screen, so that no line shows cut in half,
/// lowered, raised or on the way between. Raised, the rest of the note is a scroll away; lowered, its last line ends in
/// an ellipsis, which says that there is more above the arrow that raises it.
class WholeLinesOfNote : public Component {
public:
    Handle<Node> panel;
    Handle<ui::Label> note;
    Handle<InfoPanelLook> look;

    void late_update() override {
        const float scale = node().first_upwards<ui::Canvas>()->scale();
        const ui::Box& window = ui::Box::of(node());
        const ui::Box& sheet = ui::Box::of(*panel);
        const float bottom = std::max(0.f, sheet.screen_rect().y / scale + sheet.arrangement().padding.bottom);
        const float room = window.screen_rect().max().y / scale - bottom;
        const float line = ui::line_height(note->style().size);
        const float lines = std::max(1.f, std::floor(room / line));
        const float height = lines * line;
        ui::TextStyle style = note->style();
        style.max_lines = look && look->raised() ? 0 : static_cast<int>(lines);
        if (style != note->style()) note->set_style(style);
        ui::Placement placement = window.placement();
        if (placement.max_size.y == height) return;
        placement.max_size.y = height;
        ui::Box::of(node()).set_placement(placement);
    }
};

void add_clean_view_switch(ModelScene& scene, Node& dock) {
    const ui::Face clear{"fullscreen"}, restore{.icon = "fullscreen_exit", .on = true};
    auto button = ui::icon_button(dock, "CleanViewButton", clear, [&view = scene.clean_view] { view.Clickit2(); });
    button->set_tint(kSurface);
    scene.toolbar.ShareHideBtnGroup.push_back(button);
    scene.clean_view.anim = [=, &button = *button](std::string_view clip) {
        button.set_face(clip == "xiantoyin2" || clip == "yintoxian" ? restore : clear);
        button.node().set_local_scale(Vec3(0.6f));
        tween_scale(button.node(), Vec3(1), {.seconds = 0.3f});
    };
    // Upright, it rides on the bar's dock. On a wide screen the layer menu is above the bar and sheets cover the right
    // edge, so it keeps to the bottom left corner, above the mini-map.
    ui::on_screen_shape(button, [button, &dock, &controls = scene.controls](bool landscape) {
        button.node().set_parent(landscape ? &controls : &dock, Keep::Local);
        if (landscape) {
            const float height = screen().size().y / controls.first_upwards<ui::Canvas>()->scale();
            button.at(anchor::kBottomLeft, {kMargin, kMiniMapViewport.y * height + kGap});
        } else {
            button.at(anchor::kBottomRight, {-kMargin, kGap});
        }
    });
}

}  // namespace

void add_info_panel(ModelScene& scene) {
    Node& rail = ui::group(scene.controls, "InfoRail");
    ui::on_screen_shape(rail, [&rail](bool landscape) { dock(rail, landscape, kRailHeight); });
    scene.clean_view.models.emplace_back(rail);

    // It reaches below the screen, so that its lower corners never show.
    auto panel = ui::column(rail, "ExplainPanel")
                     .span(anchor::kBottomLeft, anchor::kBottomRight)
                     .place([](ui::Placement& p) { p.pivot = anchor::kTop; })
                     .height(kRaisedHeight + kRadius)
                     .pad({kPadding, kGap, kGap, kRadius + kGap})
                     .gap(kTightGap)
                     .surface();
    panel.node().set_local_position({0, XT_AllButton::kExplainLowered, 0});
    auto& look = panel.node().add<InfoPanelLook>();

    auto header = ui::row(panel, "Header");
    auto names = ui::column(header, "Names").gap(0).grow();
    scene.picker.Chinese = look.name =
        ui::label(names, "Chinese", {}, {.size = 42, .bold = true, .max_lines = 1, .shrink = true, .rich = false});
    scene.picker.English = ui::label(
        names, "English", {}, {.size = kSmallSize, .color = kAccent, .max_lines = 1, .shrink = true, .rich = false});
    ui::lead_in_language(*scene.picker.Chinese, *scene.picker.English);
    look.arrow = ui::icon_button(header, "ExplainMoveButton", {"expand_less"},
                                 [&toolbar = scene.toolbar, &look] { toolbar.SetExplainPanelMove(!look.raised()); });
    auto note = ui::scroll_view(panel, "Note").grow();
    scene.picker.Explain = ui::label(note->content(), "Explain", {}, {.size = kSmallSize, .color = kMutedText});
    auto& whole_lines = note.node().add<WholeLinesOfNote>();
    whole_lines.panel = panel.node();
    whole_lines.note = scene.picker.Explain;
    whole_lines.look = look;

    const ui::Phrase hint{"点击一个结构，查看它的名称和说明", "Tap a structure to read about it"};
    look.hint =
        ui::label(panel, "InfoHint", hint, {.size = kSmallSize, .color = kMutedText, .align = ui::Align::Centre})
            .floating()
            .at(anchor::kTop, {0, -kLoweredHeight / 2 + kSmallSize / 2});
    scene.picker.expPanel = scene.toolbar.ExplainPanel = panel.hidden();
    scene.toolbar.scene_was_reset.connect([&picker = scene.picker] {
        picker.GiveUiValue_new(nullptr);
        if (picker.littlemapObject) set_little_map_viewport(*picker.littlemapObject, 0);
    });
}

void add_selection_bar(ModelScene& scene) {
    Node& holder = ui::group(scene.controls, "SelectionDock");
    ui::on_screen_shape(holder, [&holder](bool landscape) { dock(holder, landscape, holder.local_position().y); });
    holder.add<SelectionBar>();

    XT_AllButton& toolbar = scene.toolbar;
    auto& faces = toolbar.newBottomUI;
    faces = {{{"visibility_off", {"隐藏", "Hide"}},
              {"visibility", {"显示", "Show"}, true},
              {"layers_clear", {"隐藏其他", "Hide rest"}},
              {"layers", {"显示其他", "Show rest"}, true},
              {"opacity", {"透明", "Fade"}},
              {"opacity", {"实体", "Solid"}, true},
              {"blur_on", {"透明其他", "Fade rest"}},
              {"blur_off", {"实体其他", "Solid rest"}, true}}};

    auto bar = ui::toolbar(holder, "SelectionBar").at(anchor::kBottom).gap(0);
    ui::icon_button(bar, "HideButton", faces[0], [&] { toolbar.Hide(); });
    ui::icon_button(bar, "TranslucentButton", faces[4], [&] { toolbar.Translucent(); });
    show_state(*ui::icon_button(bar, "IsolateButton", {"center_focus_strong", {"单独显示", "Isolate"}},
                                [&] { toolbar.ISO(); }),
               [] { return SceneModels::instance && SceneModels::instance->isISO; });
    ui::icon_button(bar, "HideOther", faces[2], [&] { toolbar.HideOther(); });
    ui::icon_button(bar, "TranslucentOther", faces[6], [&] { toolbar.TranslucentOther(); });
    scene.hide_when_busy(bar);
    add_clean_view_switch(scene, holder);
}

}  // namespace tamri
