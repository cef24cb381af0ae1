/*
 * Moves structures and the camera in three independent ways. In split mode a press casts a ray,
 * the node it hits becomes the target, and late_update carries that along with the pointer until
 * the button is released. The isolation zoom puts up four trigger bars, then steps the camera
 * closer on each update and draws the bars in with it, until one is touched or the nearest
 * distance is reached. The exploded view multiplies the positions of all living structures by a
 * factor, and later by its inverse. Split mode and the zoom need Interaction::instance to be set.
 */
#include "viewer/modes.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "engine/base/per_run.hpp"
#include "engine/input/input.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/box.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

bool SplitMode::isSpliteMode = false;
sigc::signal<void(const ui::Face&)> SplitMode::face_changed;

namespace {

const PerRun kSplitMode{[] {
    SplitMode::isSpliteMode = false;
    SplitMode::face_changed.clear();
}};

// The isolation zoom. Each bar lies kBarOffset plus kBarSlope times the camera's distance from the frame's centre.
constexpr float kZoomStep = 0.5f;
constexpr float kNearestZoom = 1;
constexpr float kBarSlope = 0.04f;
constexpr Vec2 kBarOffset{0.8f, 1};
/// So thick that their inner faces lie about where the structures fill the view well.
constexpr Vec3 kSideBarSize{1.4f, 10, 10}, kCrossBarSize{10, 1.76f, 10};
constexpr const char* kBarTag = "box";
/// How much of the view's width and height isolated structures may take: the rest is for the controls.
constexpr Vec2 kUsableView{0.64f, 0.56f};

/// The least distance from which the rig's camera has all of `structures` well within its view.
float distance_that_fits(const std::vector<Handle<Node>>& structures, const Interaction& rig) {
    // Measured from the pivot and along its axes, not from the camera, so the result does not
    // depend on how far away the camera is now.
    const Mat4 to_view = glm::inverse(rig.rotateAxis->world_matrix());
    Bounds seen;
    for (const Node* structure : structures) {
        const auto* renderer = structure ? structure->get<MeshRenderer>() : nullptr;
        if (renderer && renderer->mesh()) {
            seen.add(renderer->mesh()->bounds.transformed(to_view * structure->world_matrix()));
        }
    }
    if (seen.empty()) return 0;
    // The pivot is the middle of the view, so the side that reaches farther counts: from -2 to 3
    // gives 3. Depth is dropped here.
    const Vec2 reach = glm::max(-seen.min, seen.max);
    const float slope = std::tan(glm::radians(rig.camera().field_of_view / 2));
    // With a field of view of 60 degrees the slope is about 0.577, so a reach of 1 upwards needs 1
    // / (0.56 * 0.577), about 3.1.
    const Vec2 needed = reach / (kUsableView * Vec2(rig.camera().aspect(), 1) * slope);
    return std::max(needed.x, needed.y);
}

// The volume goes on before boxTrigger, whose awake requires it.
Node& add_bar(Node& frame, std::string name, Vec3 size) {
    Node& bar = frame.add_child(std::move(name));
    bar.set_tag(kBarTag);
    bar.add<TriggerVolume>(size);
    bar.add<boxTrigger>();
    return bar;
}

void scale_all_positions(float factor) {
    // All are read first, since one structure may hang under another.
    std::vector<std::pair<Node*, Vec3>> moves;
    for (Model* model : living(PublicClass::AllModels)) moves.emplace_back(&model->node(), model->node().position());
    for (const auto& [structure, position] : moves) structure->set_position(position * factor);
}

}  // namespace

// Split mode

void SplitMode::awake() {
    PublicClass::splitmode = this;
    isSpliteMode = false;
}

void SplitMode::show_state(bool on) {
    isSpliteMode = on;
    // The faces are stored with "on" first, hence the turned index. The signal fires even if the
    // scene has no split button.
    const ui::Face& face = splits[on ? 0 : 1];
    if (split) split->set_face(face);
    face_changed(face);
}

void SplitMode::OpenSplitMode() {
    SceneModels& models = *SceneModels::instance;
    if (models.Multi_Selection()) return;
    // The call is a toggle, and SceneModels, not the static flag, decides which way it goes.
    if (models.Split_mode()) return closeMode();
    show_state(true);
    models.set_Split_mode(true);
    models.CancleSelect();
    models.set_Multi_Selection(false);
}

void SplitMode::closeMode() {
    show_state(false);
    if (SceneModels::instance) SceneModels::instance->set_Split_mode(false);
}

void SplitMode::late_update() {
    const SceneModels* models = SceneModels::instance;
    const bool splitting = PublicClass::appstate == App_State::Running && models && models->Split_mode();
    // Losing the mode or leaving the running state drops the target as a release does, so a drag
    // goes on only after a new press.
    if (!splitting || !input().button_held(0)) {
        target = nullptr;
    } else if (input().button_pressed(0)) {
        // A press on a control grabs nothing, and sliding off the control afterwards does not
        // start a drag.
        if (!input().over_interface()) grab(input().pointer());
    } else if (target && input().pointer_delta() != Vec2(0) && stays_clear(input().pointer())) {
        SpliteMove({input().pointer(), screenPoint.z}, offset);
    }
}

void SplitMode::grab(Vec2 point) {
    const Camera& camera = Interaction::instance->camera();
    const auto hit = cast_ray(camera, point);
    if (!hit) return;
    target = hit->node;
    // The depth is that of the node's origin, not of the point hit, and stays fixed for the whole
    // drag. The offset is taken at the same depth, so the first move starts from where the
    // structure is, without a jump.
    screenPoint = camera.world_to_screen(target->position());
    offset = target->position() - camera.screen_to_world({point, screenPoint.z});
}

/// A structure would be lost under a control: a finger that slides on past one leaves it where it was last clear.
bool SplitMode::stays_clear(Vec2 point) const {
    const Camera& camera = Interaction::instance->camera();
    // The same shift that SpliteMove would make, so the test is on where the structure's centre
    // would land. It needs a target.
    const Vec3 shift = camera.screen_to_world({point, screenPoint.z}) + offset - target->position();
    const Vec3 centre = camera.world_to_screen(bounds_of_tree(*target).centre() + shift);
    return !ui::hit(point) && !ui::hit(Vec2(centre));
}

void SplitMode::SpliteMove(Vec3 v, Vec3 os) {
    const Vec3 world = Interaction::instance->camera().screen_to_world(v) + os;
    // The report holds the new world position, not the distance moved, as the name, a "$" and
    // three numbers parted by commas.
    SceneModels::action_reported(RecordAction::Splite,
                                 fmt::format("{}${},{},{}", target->name(), world.x, world.y, world.z));
    target->set_position(world);
    SceneModels::instance->relationModelSplite(target->name(), world);
}

// The isolation zoom

void BoxControll::StartTrigger(float x, float y) {
    EndTrigger();
    Interaction& rig = *Interaction::instance;
    nearest_ = kNearestZoom;
    // Never below kNearestZoom, even with no structures, where the fitting distance is 0. The
    // clamp in update relies on that.
    if (SceneModels::instance) nearest_ = std::max(nearest_, distance_that_fits(SceneModels::instance->thismodel, rig));

    go = make_node("ZoomFrame");
    go->set_position({x, y, 0});
    lift = add_bar(*go, "left", kSideBarSize);
    right = add_bar(*go, "right", kSideBarSize);
    up = add_bar(*go, "up", kCrossBarSize);
    down = add_bar(*go, "down", kCrossBarSize);
    moveTrigger(rig.node().local_position().z);
    isclickBox = true;
}

void BoxControll::update() {
    if (!isclickBox) return;
    Interaction& rig = *Interaction::instance;
    // It only ever flies in: a camera that is nearer already stays where it is.
    const float now = rig.node().local_position().z;
    // With nearest_ at 4, a camera at 10 goes to 9.5, one at 4.2 stops at 4, and one at 3 stays.
    // The step is per update, not per second.
    const float distance = std::max(now - kZoomStep, std::clamp(now, kNearestZoom, nearest_));
    console_line(fmt::to_string(rig.fix_dis));
    rig.ZoomOpera(distance);
    rig.reread_for_roll(rig.rotateAxis->euler().z);
    distance > nearest_ ? moveTrigger(distance) : EndTrigger();
}

void BoxControll::moveTrigger(float distance) {
    // At a distance of 10 the bars' centres lie 1.2 to the sides and 1.4 up and down. The frame
    // must exist when this is called.
    const Vec2 reach = kBarOffset + kBarSlope * distance;
    lift->set_local_position({reach.x, 0, 0});
    right->set_local_position({-reach.x, 0, 0});
    up->set_local_position({0, reach.y, 0});
    down->set_local_position({0, -reach.y, 0});
}

void BoxControll::EndTrigger() {
    isclickBox = false;
    if (!go) return;
    go->set_active(false);
    // The handle is emptied before the node is destroyed, so a further call finds no frame and
    // returns.
    std::exchange(go, nullptr)->destroy();
}

void boxTrigger::awake() {
    listen(node().require<TriggerVolume>().touched, [this](const Collider& other) { touched(other); });
}

void boxTrigger::touched(const Collider& other) {
    // The bars cross at the frame's corners. Without the tag test they would end the zoom by
    // touching each other.
    if (!running() || other.node().tag() == kBarTag) return;
    DebugLog::DebugLogInfo(other.name());
    BoxControll::instance->EndTrigger();
}

void boxTrigger::triggerModel() {
    DebugLog::DebugLogInfo("tragger");
    BoxControll::instance->EndTrigger();
}

// The exploded view

void boom::Boom() {
    const bool whole_body =
        PublicClass::app && (PublicClass::app->app_id == "SA0000000" || PublicClass::app->app_id == "SA1000000");
    if (whole_body || isboom || !node().active_in_hierarchy()) return;
    scale_all_positions(num);
    isboom = true;
}

void boom::ClearBoom() {
    if (!isboom || !node().active_in_hierarchy()) return;
    // Whatever was dragged while spread is scaled too: with a factor of 5, a shift of 10 shrinks
    // to 2.
    scale_all_positions(1 / num);
    isboom = false;
}

void boom::Switch(bool spread) {
    if (spread == isboom) return;
    spread ? Boom() : ClearBoom();
    // Boom and ClearBoom may refuse, for instance on an inactive node. The camera moves only if
    // the state really changed.
    if (Interaction::instance && isboom == spread) {
        Interaction::instance->zoom_within_limits(isboom ? Interaction::maxDistance : Interaction::instance->fix_dis);
    }
}

void boom::update() {
    // This goes past Switch, so the camera keeps its distance.
    if (settings().development && input().key_pressed(Key::B)) Boom();
}

}  // namespace tamri
