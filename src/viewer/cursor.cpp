/*
 * Offers two on-screen pickers that aim away from the finger. Both use a Hover, which casts a ray
 * at a screen point and keeps the hover look on at most one structure. The cursor polls the
 * pointer in update(), while the drag pointer is driven by the drag signals of its grip. Both end
 * in select_and_show, which passes the hovered structure to SceneModels::ChooseModel and then
 * shows its information.
 */
#include "viewer/cursor.hpp"

#include "controls/input_gate.hpp"
#include "controls/picker.hpp"
#include "core/global_state.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/kit.hpp"
#include "viewer/gestures.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

namespace theme = ui::theme;

constexpr float kSightSize = 84;
constexpr float kDotSize = 14;
constexpr float kGripSize = 112;
/// From the drag pointer's sight down to its grip, so that the finger does not cover what it points at.
constexpr float kGripDrop = 150;

void show_info_of(Model& model) {
    if (XT_TouchContorl::Instance) XT_TouchContorl::Instance->GiveUiValue_new(&model);
}

void select_and_show(Model* model) {
    // Null is the ordinary case of a pick over empty space. ChooseModel toggles, so picking a
    // selected structure again deselects it, yet its information is still shown.
    if (!model || !SceneModels::instance) return;
    SceneModels::instance->ChooseModel(*model);
    show_info_of(*model);
}

void allow_turning(bool allowed) {
    if (XT_MouseFollowRotation::instance) XT_MouseFollowRotation::instance->IsRotate = allowed;
}

/// A ring with a dot, edged dark so that it shows on pale bone too.
ui::Widget<> add_sight(Node& parent) {
    auto sight = ui::group(parent, "Sight").at(ui::anchor::kCentre).size(kSightSize, kSightSize);
    const auto add_round = [&](const char* name, Color color, float size, float outline) {
        auto round = ui::panel(sight, name, color).at(ui::anchor::kCentre).size(size, size);
        round->set_style({.radius = ui::Panel::kRound, .outline = outline});
        round->blocks_input = false;
    };
    // Each dark shape is added before the light one it edges and is 6 larger, which leaves a rim
    // of 3: 90 around 84, and 20 around 14.
    add_round("Edge", theme::kScrim, kSightSize + 6, 12);
    add_round("Ring", theme::kText, kSightSize, 6);
    add_round("DotEdge", theme::kScrim, kDotSize + 6, 0);
    add_round("Dot", theme::kText, kDotSize, 0);
    return sight;
}

}  // namespace

bool Hover::point_at(Vec2 screen_point) {
    const Camera* camera = Camera::main();
    const auto hit = camera ? cast_ray(*camera, screen_point) : std::nullopt;
    Model* model = hit ? hit->node->get<Model>() : nullptr;
    // Nothing is restyled while the point stays on one structure. On a change the old look is
    // restored before the new one is given.
    if (model != current_) {
        clear();
        current_ = model;
        if (model) model->BecomeMouseColor();
    }
    // True also for a hit on a node without a Model, when current() is null.
    return hit.has_value();
}

void Hover::clear() {
    // current_ is emptied in the same step, so a second clear() does nothing.
    if (Model* model = std::exchange(current_, nullptr)) model->restore_look();
}

// The cursor

void CursorMode::move_to(Vec2 point) {
    node().require<ui::Box>().move_to_screen(point);
    // The sight stands where the ray is cast, not under the pointer: with the default offset, a
    // pointer at (400, 300) puts it at (400, 450).
    if (sight) sight->move_to_screen(point + offset);
}

void CursorMode::PlayByLongClick() {
    click_enable_play = true;
    node().set_active(true);
    move_to(input().pointer());
}

void CursorMode::PlayByButton() {
    enable_play = TouchCtrl::isCurMode = true;
    node().set_active(true);
    // A press on a button leaves the pointer over the interface, so the cursor then starts
    // mid-screen, at (960, 540) on a 1920 by 1080 screen.
    move_to(input().over_interface() ? screen().size() / 2.f : input().pointer());
}

void CursorMode::CloseCursor() {
    enable_play = click_enable_play = TouchCtrl::isCurMode = false;
    hover_.clear();
    node().set_active(false);
}

void CursorMode::update() {
    // The long-click mode comes first if both flags are set. It hovers in each frame while the
    // button is held; the first frame with the button up aims once more, selects and closes.
    if (click_enable_play) {
        move_to(input().pointer());
        SelectModel();
        if (input().button_held(0)) return;
        Select();
        CloseCursor();
    } else if (enable_play && !input().over_interface()) {
        // Tested before the held check, because the button is no longer held in the frame of its
        // release and the return below would skip the pick. The cursor stays open for further
        // picks.
        if (input().button_released(0)) Select();
        if (!input().button_held(0)) return;
        move_to(input().pointer());
        SelectModel();
    }
}

void CursorMode::SelectModel() {
    const Model* before = hover_.current();
    hover_.point_at(input().pointer() + offset);
    // Information is sent only when the hover reaches another structure, not in every frame that
    // it rests on one.
    if (hover_.current() && hover_.current() != before) show_info_of(*hover_.current());
}

void CursorMode::Select() {
    // Taken before clear(), which forgets it. The hover look must go before the pick, or restoring
    // it would undo the highlight that ChooseModel gives.
    Model* model = hover_.current();
    hover_.clear();
    select_and_show(model);
}

Node& build_cursor(Node& canvas) {
    auto cursor = ui::group(canvas, "Cursor").at(ui::anchor::kCentre).size(kGripSize, kGripSize).hidden();
    cursor.surface(theme::kGlass, ui::Panel::kRound).box().set_takes_input(false);
    ui::icon(cursor, "Icon", "touch_app").at(ui::anchor::kCentre);
    cursor.node().add<CursorMode>().sight = add_sight(cursor);
    return cursor;
}

// The drag pointer

void DragMouseChoose::BeginDrag(Vec2 press) {
    allow_turning(false);
    PublicClass::currentState = RunState::UI;
    // Keeps the widget from jumping to the finger: a centre at (500, 500) and a press at (500,
    // 350) give (0, 150), which OnDrag adds to the pointer again.
    grip_ = node().require<ui::Box>().screen_rect().centre() - press;
}

void DragMouseChoose::OnDrag() {
    console_line(fmt::format("pos:({:.1f}, {:.1f})", -grip_.x, -grip_.y));
    // Keeps the sight's centre on the screen: on a width of 1920, an x of 2000 becomes 1920.
    aim_ = glm::clamp(input().pointer() + grip_, Vec2(0), screen().size());
    node().require<ui::Box>().move_to_screen(aim_);
    // A pointer that only moves stops here, so it needs neither modelName nor ChooseBtn.
    if (OnlyDray) return;
    const bool hit = hover_.point_at(aim_);
    modelName->set_text(hover_.current() ? structure_caption(hover_.current()->name()) : ui::Phrase());
    modelName->node().parent()->set_active(hit);
    ChooseBtn->node().set_active(hit);
}

void DragMouseChoose::EndDrag() {
    allow_turning(true);
    PublicClass::currentState = RunState::Playing;
    PublicClass::currentModle = ModleChoose::MainModel;
}

void DragMouseChoose::getValueInput() {
    // A missing field or text that is no number keeps the former value.
    if (const auto* field = find_component<ui::Field>("InputField_move")) a = parse_float(field->text()).value_or(a);
}

void DragMouseChoose::select_hovered() {
    select_and_show(hover_.current());
}

Node& build_drag_pointer(Node& canvas) {
    auto widget = ui::group(canvas, "MouseUI").at(ui::anchor::kCentre).size(kSightSize, kSightSize);
    auto& pointer = widget.node().add<DragMouseChoose>();
    pointer.OnlyDray = false;
    add_sight(widget);

    auto grip = ui::icon_button(widget, "MouseGrip", {"open_with", {}, true}).at(ui::anchor::kCentre, {0, -kGripDrop});
    pointer.listen(grip->drag_began, [&pointer](Vec2 press) { pointer.BeginDrag(press); });
    pointer.listen(grip->dragged, [&pointer](Vec2) { pointer.OnDrag(); });
    pointer.listen(grip->drag_ended, [&pointer](Vec2) { pointer.EndDrag(); });

    pointer.ChooseBtn = ui::icon_button(widget, "ChooseBtn", {"check", {}}, [&pointer] { pointer.select_hovered(); })
                            .at(ui::anchor::kCentre, {kGripSize + theme::kGap, -kGripDrop})
                            .hidden();
    auto name_panel = ui::row(widget, "NamePanel")
                          .at(ui::anchor::kCentre, {0, kSightSize + theme::kGap})
                          .pad(ui::Insets::sides(theme::kMargin, theme::kTightGap))
                          .surface(theme::kSurface, ui::Panel::kRound)
                          .hidden();
    // The label must stay a direct child of the panel, since OnDrag shows and hides the panel as
    // the label's parent.
    pointer.modelName = ui::label(name_panel, "Name", {}, {.size = theme::kSmallSize, .max_lines = 1, .rich = false});
    return widget;
}

}  // namespace tamri
