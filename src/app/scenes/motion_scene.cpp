// "MotorAnatomy": one movement of a joint, with the muscles that drive it.
#include <algorithm>

#include "app/scenes/scenes.hpp"
#include "core/global_state.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/kit.hpp"
#include "frame/leaving.hpp"
#include "viewer/motion_start.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

/// The groups of a model that stay on whichever of their parts a movement shows.
constexpr const char* kGroups = "Skeleton,Muscles";

// The tones colour the muscles on the model, and the row colours below mark the same two roles in
// the list: the main ones in orange, the secondary ones in blue on the model.
constexpr Color kMainTone = rgb(0xFFB03B), kSecondaryTone = rgb(0x4FC8F0);
constexpr Color kMainRow = rgb(0x8A5410), kSecondaryRow = kSelected;

constexpr float kBelowTopBar = kMargin + kIconButtonSize.y + kMargin;
// Adds up what add_transport builds: the gap below the bar, a button with the bar's padding above
// and below it, and a gap on top. A change to the bar's padding or position has to be made here
// too.
constexpr float kAboveTransport = kGap + kIconButtonSize.y + 2 * kTightGap + kGap;
constexpr float kWidestTransport = 1300, kTitleWidth = 420, kWidestMuscleTitle = 580;
constexpr Vec2 kWideMessage{560, 700}, kUprightMessage{1080 - 2 * kMargin, 560};

/// Is enabled while its button's switch is on, and shows that as the button's on state, as every other switch does.
class Lamp : public Component {
public:
    void on_enable() override { node().require<ui::Button>().set_on(true); }
    void on_disable() override { node().require<ui::Button>().set_on(false); }
};

// Hands out the lamp as a plain Component, so that its user merely enables or disables it and the
// button's look follows.
Component& add_lamp(Node& button) {
    return button.add<Lamp>();
}

void add_top_bar(Node& canvas, UIFunction& leave) {
    const auto left = ui::row(canvas, "TopLeft").at(anchor::kTopLeft, {kMargin, -kMargin}).gap(kMargin);
    ui::icon_button(left, "BackButton", {"arrow_back", {"返回", "Back"}}, [&] { leave.ExitPrograms(true); });
    // There may be no chosen app, in which case the title is empty. The name is data, so it is
    // shown as it stands, with rich text off.
    ui::label(left, "ContentTitle", PublicClass::app ? PublicClass::app->struct_name : "",
              {.size = kTitleSize, .bold = true, .max_lines = 2, .shrink = true, .balanced = true, .rich = false})
        .size(kTitleWidth, kIconButtonSize.y);
}

void add_switches(Node& controls, UIFunction& parts, showMessage& message) {
    const auto row = ui::row(controls, "TopRight").at(anchor::kTopRight, {-kMargin, -kMargin}).gap(kTightGap + 4);
    const auto muscles = ui::icon_button(row, "MuscleSwitch", {"fitness_center", {"肌肉", "Muscles"}});
    // The button is made without an action because its lamp can be added only once it exists. The
    // capture adds that lamp while the handler is being made, so it happens once and not at each
    // click.
    parts.listen(muscles->clicked, [&parts, &lamp = add_lamp(muscles)] { parts.ShowMuscle(lamp); });
    const auto bones = ui::icon_button(row, "BoneSwitch", {"accessibility", {"骨骼", "Bones"}});
    parts.listen(bones->clicked, [&parts, &lamp = add_lamp(bones)] { parts.ShowBones(lamp); });
    message.messageButtonImage =
        ui::icon_button(row, "MessageButton", {"description", {"说明", "About"}}, [&] { message.ShowMessage(); });
}

void add_turn_buttons(Node& controls, CameraCtl& camera) {
    const auto rail = ui::column(controls, "Turns").at(anchor::kTopRight, {-kMargin, -kBelowTopBar}).gap(kTightGap + 4);
    ui::icon_button(rail, "RotateRight", {"swap_horiz", {"左右转", "Turn"}}, [&] { camera.rotateRight(); });
    ui::icon_button(rail, "RotateUp", {"swap_vert", {"上下转", "Tilt"}}, [&] { camera.rotateUP(); });
    ui::icon_button(rail, "ResetButton", {"refresh", {"复位", "Reset"}}, [&] { camera.review(); });
}

Node& build_stage_marker(Node& slider) {
    constexpr Vec2 kSize{4, 16};
    constexpr float kLift = 30;
    const auto marker = ui::panel(slider, "StageMarker", kWarning, ui::Panel::kRound).size(kSize.x, kSize.y);
    // The marker lies over the slider and would otherwise catch presses and drags meant for it.
    marker->blocks_input = false;
    return marker.floating().at(anchor::kCentre, {0, kLift});
}

void add_transport(Node& controls, TimelineControll& player) {
    const auto bar = ui::row(controls, "Transport").gap(kTightGap).pad(ui::Insets::sides(kGap, kTightGap)).surface();
    bar.span(anchor::kBottomLeft, anchor::kBottomRight, ui::Insets::sides(kMargin, 0));
    // The bar stretches between the side margins until it is 1300 wide. The kGap set as its height
    // above the bottom edge is the first term of kAboveTransport.
    bar.max_size(kWidestTransport, kWidestTransport).node().set_local_position({0, kGap, 0});
    // The order is play, then pause. Play starts hidden and pause shown, so the bar opens in the
    // state of a movement that is running.
    player.playAndPauseButton = {
        ui::icon_button(bar, "PlayButton", {"play_arrow", {"播放", "Play"}}, [&] { player.startplay(); }).hidden(),
        ui::icon_button(bar, "PauseButton", {"pause", {"暂停", "Pause"}}, [&] { player.Pauseplay(); })};

    const auto slider = ui::slider(bar, "AnimationSlide").grow();
    player.AnimationSlide = slider;
    player.marker_template = build_stage_marker;
    player.listen(slider->pressed, [&] { player.clickSliderDown(); });
    player.listen(slider->released, [&] { player.clickSliderUP(); });
    // The new value is dropped: SlideControll takes no argument and has the slider itself through
    // AnimationSlide.
    player.listen(slider->changed, [&](float) { player.SlideControll(); });

    // SelectStage is given 1 or 2, while the buttons stand at 0 and 1 in this list.
    player.stageButton = {
        ui::icon_button(bar, "Stage1", {"looks_one", {"阶段一", "Stage 1"}}, [&] { player.SelectStage(1); }),
        ui::icon_button(bar, "Stage2", {"looks_two", {"阶段二", "Stage 2"}}, [&] { player.SelectStage(2); })};
    player.cycleButton = ui::icon_button(bar, "CycleButton", {"repeat", {"循环", "Loop"}}, [&] { player.cycle(); });
}

Node& build_muscle_button(Node& list) {
    // The row gives up kTightGap of its height because the list puts the same gap between rows.
    // From the top of one row to the next it is therefore exactly kRowHeight, so the two gaps must
    // stay equal.
    const auto row = ui::tile(list, "Muscle").height(CreateUI::kRowHeight - kTightGap);
    // Replaces the whole arrangement, so it has to come before the padding and the gap, which
    // would be lost otherwise.
    row.arrange([](ui::Arrangement& a) { a = {.kind = ui::Arrangement::Kind::Row}; });
    row.pad(ui::Insets::sides(kGap, 0)).gap(kTightGap);
    // A long Latin name takes three lines before it has to shrink.
    constexpr int kNameLines = 3;
    ui::label(row, "Name", {}, {.size = kSmallSize, .max_lines = kNameLines, .shrink = true, .rich = false}).grow();
    ui::icon(row, "Mark", "star", kBodySize);
    return row;
}

Node& add_muscle_panel(Node& controls, CreateUI& names) {
    Node& whole = ui::group(controls, "MuscleUI");
    auto& fold = whole.add<showMuscleUI>();
    const auto panel = ui::column(whole, "MusclePanel").width(showMuscleUI::kPanelWidth).gap(kTightGap);
    // Clipping keeps the list and the legend inside the panel's edges when the panel is narrower
    // than they are.
    panel.box().set_clips(true);
    fold.muscleUI = panel.box();
    ui::label(panel, "MuscleLegend", {"★ 主动肌　● 协同肌", "★ Prime  ● Assisting"},
              {.size = kCaptionSize, .color = kMutedText, .max_lines = 1});
    const auto list = ui::scroll_view(panel, "MuscleList");

    const auto tab = ui::icon_button(whole, "MuscleFold", {"chevron_left"}, [&] { fold.showmuscleUI(); });
    // Places the tab just right of the open panel: the screen margin, the panel's width and a
    // small gap.
    fold.muscleButton = tab.at(anchor::kTopLeft, {kMargin + showMuscleUI::kPanelWidth + kTightGap, 0});
    fold.muscleButtonIcon = tab.node().first_in_tree<ui::Icon>();

    const auto title =
        ui::label(controls, "MuscleTitle", {}, {.bold = true, .align = ui::Align::Centre, .rich = false});
    title.max_size(kWidestMuscleTitle, kTouchSize);

    // On an upright screen the trunk is beside the top corner, and only the limb's end beside the bottom one.
    ui::on_screen_shape(whole, [panel, tab, title](bool landscape) {
        title.at(landscape ? anchor::kBottom : anchor::kBottomRight, {landscape ? 0 : -kPadding, kAboveTransport});
        const Vec2 corner = landscape ? anchor::kTopLeft : anchor::kBottomLeft;
        const float y = landscape ? -kBelowTopBar : kAboveTransport;
        panel.at(corner, {kMargin, y});
        // Only the height and the corner follow the screen's shape. The tab's x is read back, so a
        // tab that has been moved by folding is not put back beside an open panel.
        tab.at(corner, {tab.node().local_position().x, y});
    });

    names.button_template = build_muscle_button;
    names.muscleNameParent = ui::widget(list->content()).gap(kTightGap);
    names.muscleShowButton = list.box();
    // The icons are a filled star and disc, as in the legend, and then the same two shapes in
    // outline. They are told apart by position, as are the colours below, so neither list may be
    // reordered by itself.
    names.buttonImage = {"star", "lens", "star_border", "panorama_fish_eye"};
    names.buttonColor = {kMainRow, kSecondaryRow, kRaised};
    names.tittleText = title;
    return whole;
}

// Gives back the label for the value, which stays empty until someone fills it. The caption and
// the row are not needed again.
ui::Widget<ui::Label> add_fact(Node& card, const char* name, ui::Phrase caption) {
    const auto row = ui::row(card, std::string(name) + "Row");
    ui::label(row, "Caption", std::move(caption), {.size = kSmallSize, .color = kMutedText});
    return ui::label(row, name, {}, {.size = kSmallSize, .color = kAccentText, .rich = false}).grow();
}

void add_message_panel(Node& controls, showMessage& message) {
    const auto card = ui::card(controls, "MessageUI").gap(kTightGap).pad(kMargin);
    message.SportsNameText = ui::title(card, "SportsName");
    message.JointNameText = add_fact(card, "JointName", {"关节", "Joint"});
    message.MaxAngleText = add_fact(card, "MaxAngle", {"最大角度", "Range"});
    Node& details = ui::scroll_view(card, "DetailsScroll").grow()->content();
    message.messageText = ui::label(details, "Details", {}, {.size = kSmallSize});
    message.MessageUI = card.hidden();
    ui::on_screen_shape(controls, [card](bool landscape) {
        const Vec2 size = landscape ? kWideMessage : kUprightMessage;
        card.size(size.x, size.y);
        // In both shapes the card covers the place of the muscle list, which is why showMessage is
        // given that panel as well as its own card.
        landscape ? card.at(anchor::kTopLeft, {kMargin, -kBelowTopBar})
                  : card.at(anchor::kBottom, {0, kAboveTransport});
    });
}

/// A ring of dots, the brightest of which goes round once.
std::vector<TexturePtr> loading_frames() {
    // A turn takes 30 frames, so frames 30 and 31 look like 0 and 1 again. The sizes fit the
    // image: the centre is at 48, and 38 for the ring plus 7 for a dot keep the drawing between 3
    // and 93 of 96 pixels.
    constexpr int kFrames = 32, kLoop = 30, kSize = 96, kDots = 10;
    constexpr float kRing = 38, kDot = 7;
    std::vector<TexturePtr> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        Image image(kSize, kSize);
        for (int dot = 0; dot < kDots; ++dot) {
            const float turn = static_cast<float>(dot) / kDots, angle = glm::radians(360 * turn);
            const Vec2 centre = kSize / 2.f + kRing * Vec2(std::sin(angle), std::cos(angle));
            // A dot is brightest when the turn reaches it and then fades down towards 0.15. In
            // frame 3 the turn is at 0.1: dot 1 has light 1, dot 0 just behind it has 0.915, and
            // dot 2, not yet reached, has 0.235.
            const float light = 1 - 0.85f * glm::fract(static_cast<float>(frame) / kLoop - turn);
            for (int y = static_cast<int>(centre.y - kDot); y <= centre.y + kDot; ++y) {
                for (int x = static_cast<int>(centre.x - kDot); x <= centre.x + kDot; ++x) {
                    // Full inside a radius of 6 pixels and falling to nothing at 7, which gives
                    // the dot a soft edge one pixel wide.
                    const float cover = std::clamp(kDot - glm::distance(Vec2(x, y), centre), 0.f, 1.f);
                    // The dots are white and differ in opacity alone, so the picture can be tinted
                    // by the colour set in add_loading_film.
                    image.set(x, y, {1, 1, 1, cover * light});
                }
            }
        }
        frames.push_back(std::make_shared<Texture>(std::move(image)));
    }
    return frames;
}

testPlayLoad& add_loading_film(Node& canvas) {
    const auto cover = ui::panel(canvas, "LoadingFilm", kPage).fill();
    auto& film = cover.node().add<testPlayLoad>();
    film.image = ui::picture(cover, "Film").size(kIconButtonSize.y, kIconButtonSize.y).at(anchor::kCentre);
    film.image->set_color(kAccent);
    film.animationSprites = loading_frames();
    return film;
}

MaterialPtr highlight(Color tone) {
    constexpr float kGloss = 0.4f, kGlow = 0.5f;
    auto material = make_material(tone);
    material->set("_Gloss", kGloss);
    // The glow takes the tone's red, green and blue, with its strength in the fourth component.
    material->set("_Glow", Color(Vec3(tone), kGlow));
    return material;
}

showMode& add_display(Node& owner, UIFunction& leave) {
    auto& display = owner.add<showMode>();
    // The generator runs once per slot, so each slot gets a material of its own and changing one
    // does not change the rest.
    std::ranges::generate(display.mainHighLightMaterials, [] { return highlight(kMainTone); });
    std::ranges::generate(display.secondaryHighLightMaterials, [] { return highlight(kSecondaryTone); });
    display.fa = kGroups;
    display.createUI = owner.add<CreateUI>();
    display.uiFunction = leave;
    return display;
}

void build_motion_scene() {
    // The rig comes first because CameraCtl is added to its node and works on it. The turn buttons
    // and the timeline later share that one CameraCtl.
    Interaction& rig = build_orbit_rig();
    make_node("ChooseModel").add<ChooseModel>();
    Node& owner = make_node("Motion");
    auto& leave = owner.add<UIFunction>();
    auto& start = owner.add<LoadAndInit>();
    start.cameraCtl = rig.node().add<CameraCtl>(rig);
    start.display = add_display(owner, leave);
    start.message = owner.add<showMessage>();
    start.timelineControll = owner.add<TimelineControll>();
    start.timelineControll->cameraCtl = start.cameraCtl;

    Node& canvas = ui::canvas("MotionCanvas");
    Node& controls = ui::group(canvas, "Controls");
    add_switches(controls, leave, *start.message);
    add_turn_buttons(controls, *start.cameraCtl);
    // The panel function fills in the names' fields and also returns the whole panel, which the
    // message keeps for itself.
    start.message->muscleUI = add_muscle_panel(controls, *start.display->createUI);
    add_message_panel(controls, *start.message);
    add_transport(controls, *start.timelineControll);
    const auto notice = ui::card(controls, "MotionFailure").at(anchor::kCentre);
    ui::label(notice, "FailureText", {"无法播放这个动作", "This movement cannot be played"});
    start.failure_notice = notice.hidden();
    start.loading_film = add_loading_film(canvas);
    start.canvas = canvas.require<ui::Canvas>();
    // The muscle's name stands above the transport on a wide screen.
    start.wide_bars = {kAboveTransport + kTouchSize, kBelowTopBar};
    // Added after the loading film and straight on the canvas, so the back button lies above the
    // film and can be pressed while the movement loads.
    add_top_bar(canvas, leave);

    // Passes on whatever the signal carries, so Init's parameters have to match it. All three
    // connections are made through start, the component they act on.
    start.listen(ChooseModel::signals.motion_ready, [&start](auto&&... given) { start.Init(given...); });
    start.listen(start.loading_film->ended, [&start] { start.IsAutoRotation(); });
    // Leaving ends the display first and the timeline after it.
    start.listen(leave.closing, [&start] {
        start.display->closeSence();
        start.timelineControll->close();
    });
}

}  // namespace

void define_motion_scene() {
    // This only registers the builder under the scene's name. Nothing is built until a scene of
    // that name is opened.
    scenes().define("MotorAnatomy", build_motion_scene);
}

}  // namespace tamri
