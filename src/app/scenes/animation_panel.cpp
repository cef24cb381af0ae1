/*
 * Builds the node tree of the segmented animation player: two cameras, a node that carries the
 * player, and a canvas of controls laid over the first camera's viewport. The entry function at
 * the end makes these nodes and hands the player to three helpers, which add widgets, store them
 * in its fields and wire their events to it or to the rotation component on the same node. Segment
 * bars and segment buttons are not made at build time: the player receives two builder functions
 * for them instead. The overlay holds no state of its own and follows its camera's switch and
 * viewport.
 */
#include "app/scenes/animation_panel.hpp"

#include <fmt/format.h>

#include "courseware/stage.hpp"
#include "engine/ui/kit.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

constexpr float kBarHeight = 8, kSliderHeight = 56, kSegmentListWidth = 250;
/// What the lesson's own bar may take of the screen's lower edge.
constexpr float kLessonBar = 136;

/// Lays its node over a camera's viewport, and shows it while that camera is on.
class OverViewport : public Component {
public:
    explicit OverViewport(Camera& camera) : camera_(camera) {}

    // The viewport may start above the screen's lower edge, so only the part of the lesson bar
    // that really overlaps it is kept free. Dividing by the canvas scale turns pixels into canvas
    // units: a viewport starting at 100 px with scale 2 lies 50 units up, so the bottom inset is
    // 136 - 50 = 86. From 272 px upwards the inset is 0; the max keeps it from going negative and
    // stretching the frame below the viewport.
    void late_update() override {
        const auto frame = ui::widget(node());
        frame.box().set_opacity(camera_->enabled());
        frame.box().set_takes_input(camera_->enabled());
        const float below = camera_->pixel_rect().min().y / node().first_upwards<ui::Canvas>()->scale();
        frame.span(camera_->viewport.min(), camera_->viewport.max(), {.bottom = std::max(0.f, kLessonBar - below)});
    }

private:
    Handle<Camera> camera_;
};

// Both cameras start switched off with an empty layer mask; `order` is the only setting in which
// they differ here.
Camera& add_camera(Node& panel, const char* name, int order) {
    auto& camera = panel.add_child(name).add<Camera>();
    camera.layers = 0;
    camera.order = order;
    camera.set_enabled(false);
    return camera;
}

Node& build_bar(Node& parent) {
    const auto bar = ui::column(parent, "PPTProgress").gap(0).width(0);
    const auto track = ui::panel(bar, "Track", kTrack, ui::Panel::kRound).height(kBarHeight);
    ui::panel(track, "Fill", kAccent, ui::Panel::kRound).fill()->set_amount(0);
    ui::label(bar, "Count", {},
              {.size = kCaptionSize, .color = kMutedText, .align = ui::Align::Centre, .max_lines = 1, .rich = false});
    return bar;
}

// The name takes the child count before the row is added, so in an empty parent the first button
// is "Segmented0" and the next "Segmented1". The handler keeps a reference to the component on the
// button's own node, not to a local.
Node& build_segment_button(Node& parent) {
    const auto button = ui::list_row(parent, fmt::format("Segmented{}", parent.child_count()), {});
    auto& jump = button.node().add<SegmentedButton>();
    jump.listen(button->clicked, [&jump] { jump.GoTo(); });
    return button;
}

// The handlers outlive this function. They capture by reference, which is sound because they use
// only `player`, a component that lives on; a handler that used `bar`, `middle` or `slider` would
// be left with a dead local.
void add_transport(Node& frame, AnimationControl& player) {
    const auto bar = ui::row(frame, "AnimationBar").pad(ui::Insets::sides(kGap, kTightGap)).surface();
    bar.span(anchor::kBottomLeft, anchor::kBottomRight, ui::Insets::sides(kGap, 0));
    bar.node().set_local_position({0, kGap, 0});

    // The faces must be set before the buttons are made, since the buttons take their first face
    // from these fields: "Play" here, and POSP[1], "By step", for the mode button.
    player.spritePlay = {"play_arrow", {"播放", "Play"}};
    player.spriteParse = {"pause", {"暂停", "Pause"}};
    player.POSP = {{{"repeat", {"连续", "Through"}}, {"skip_next", {"分段", "By step"}}}};
    player.playOrParse = ui::icon_button(bar, "AnimationPlay", player.spritePlay, [&] { player.PlayOrParse(); });

    const auto middle = ui::column(bar, "Progress").gap(kTightGap).grow();
    const auto slider = ui::slider(middle, "AnimationSlider").height(kSliderHeight);
    player.animationSlider = slider;
    player.listen(slider->pressed, [&] { player.DownUiSilder(); });
    player.listen(slider->released, [&] { player.UpUiSilder(); });
    player.listen(slider->changed, [&](float) { player.sliderChange(); });
    player.progressParent = ui::row(middle, "Bars").gap(kTightGap).pad(ui::Insets::sides(kMargin, 0));
    player.bar_template = build_bar;

    player.playOSP =
        ui::icon_button(bar, "AnimationMode", player.POSP[1], [&] { player.PlayContinuouslyORSegmentedPlayback(); });
}

// The bottom inset leaves room for the transport bar, which floats one gap above the lower edge:
// the height of an icon button plus three gaps.
void add_segment_list(Node& frame, AnimationControl& player) {
    const auto list = ui::scroll_view(frame, "Segments").width(kSegmentListWidth);
    list.span(anchor::kBottomLeft, anchor::kTopLeft, {.top = kGap, .bottom = kIconButtonSize.y + 3 * kGap});
    list.node().set_local_position({kGap, 0, 0});
    player.segmentedParent = ui::widget(list->content()).gap(kTightGap);
    player.button_template = build_segment_button;

    const auto plate = ui::plate(frame, "NamePlate").at(anchor::kTop, {0, -kGap});
    player.namePrint = ui::label(plate, "SegmentName", {"动画", "Animation"}, {.bold = true, .rich = false});
}

void add_directions(Node& frame, AnimationControl& player) {
    auto& view = player.node().add<Animation_MouseFollowRotation>();
    // The faces go in pairs, one pair for each button below: entries 0 and 1 for back and front, 2
    // and 3 for right and left, 4 and 5 for up and down. The buttons are listed in `images` in
    // that same order.
    view.sprite = {{{"flip_to_back", {"后面", "Back"}},
                    {"flip_to_front", {"前面", "Front"}},
                    {"arrow_forward", {"右", "Right"}},
                    {"arrow_back", {"左", "Left"}},
                    {"arrow_upward", {"上", "Up"}},
                    {"arrow_downward", {"下", "Down"}}}};
    const auto rail = ui::column(frame, "Directions").gap(kTightGap).at(anchor::kTopRight, {-kGap, -kGap});
    view.bof = ui::icon_button(rail, "BackOrFront", {"360", {"前/后", "Front/back"}}, [&] { view.BOF(); });
    view.lor = ui::icon_button(rail, "LeftOrRight", {"swap_horiz", {"左/右", "Left/right"}}, [&] { view.LOR(); });
    view.tod = ui::icon_button(rail, "UpOrDown", {"swap_vert", {"上/下", "Up/down"}}, [&] { view.TOD(); });
    player.images = {view.bof, view.lor, view.tod};
}

}  // namespace

PPTAniPanelControl& build_animation_panel() {
    // Stays in scope until the return, so the player's fields, which the helpers fill last, are
    // all set within its lifetime.
    const WakeLater wake_later;
    Node& root = make_node("PPTAniCanvas");
    auto& panel = root.add<PPTAniPanelControl>();
    panel.UICamera = add_camera(root, "AniUICamera", lesson_order::kModelInterface);
    panel.UIBGCamera = add_camera(root, "AniUIBGCamera", lesson_order::kModelBackground);
    panel.UIBGCamera->backdrop = kBackdrop;

    auto& player = root.add_child("acCameraBox").add_child("acCamera").add<AnimationControl>();
    player.background = panel.UIBGCamera;

    Node& canvas = ui::canvas("AniControls", lesson_order::kModelCanvases, ui::Canvas::Scaling::Wide);
    canvas.set_parent(&root);
    Node& frame = ui::group(canvas, "AniFrame");
    // The controls follow the interface camera, not the background one, so switching that camera
    // on or off also shows or hides them.
    frame.add<OverViewport>(*panel.UICamera);
    add_segment_list(frame, player);
    add_directions(frame, player);
    add_transport(frame, player);
    return panel;
}

}  // namespace tamri
