#include "viewer/motion_start.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/records/modules.hpp"
#include "data/repository.hpp"
#include "engine/animation/skinned_mesh.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

constexpr const char* kTimelineAsset = "new timeline";
/// Of the band between the bars of a wide screen, what the farther end of the model from the pivot may take.
constexpr float kBandShare = 0.92f;
/// Poses after the first at which the movement is looked at to frame it.
constexpr int kMovementSamples = 12;

ui::Phrase phrase(const std::string& chinese, const std::string& english) {
    return {chinese, english.empty() ? chinese : english};
}

showMode::MuscleNames read_muscle_names(const std::string& db_path, const MotorAnatomy& movement) {
    const auto involved = split(movement.MuscleName, ',');
    showMode::MuscleNames names;
    for (const auto& row : read_table<MotorAnatomy_submodel>(db_path)) {
        if (!std::ranges::count(involved, row.ModelName)) continue;
        names.try_emplace(row.ModelName, phrase(row.ChineseName, row.EnglishName));
    }
    return names;
}

}  // namespace

void showMessage::init(const MotorAnatomy& movement) {
    messageText->set_text(movement.Details);
    SportsNameText->set_text(phrase(movement.NameCng, movement.NameEng));
    JointNameText->set_text(movement.JointName);
    MaxAngleText->set_text(movement.MaxAngle);
}

void showMessage::ShowMessage() {
    isshow = !isshow;
    MessageUI->set_active(isshow);
    muscleUI->set_active(!isshow);
    messageButtonImage->set_on(isshow);
}

void showMuscleUI::showmuscleUI() {
    isshow = !isshow;
    const float change = isshow ? kPanelWidth : -kPanelWidth;
    muscleUI->set_size(muscleUI->placement().size + Vec2(change, 0));
    muscleButton->set_local_position(muscleButton->local_position() + Vec3(change, 0, 0));
    muscleButtonIcon->set_icon(isshow ? "chevron_left" : "chevron_right");
}

void LoadAndInit::start() {
    isAutoRotation = os::requested_orientation() == os::Orientation::Any;
}

void LoadAndInit::IsAutoRotation() const {
    if (isAutoRotation) os::request_orientation(os::Orientation::Any);
}

void LoadAndInit::Init(const std::string& db_path, Node* model, const std::string& timeLine_path) {
    const bool plays = guarded("setting up the movement", [&] {
        if (!model) throw Error("The movement has no model");
        // Without its timeline the model is still worth looking at.
        guarded("loading the timeline", [&] { load_timeline(*model, timeLine_path); });
        set_up(db_path, *model);
    });
    failure_notice->set_active(!plays);
    if (!plays) timelineControll->Pauseplay();
    loading_film->Close();
}

void LoadAndInit::load_timeline(Node& model, const std::string& path) {
    std::optional<Timeline> timeline = Archive::open(std::filesystem::path(path))->timeline(kTimelineAsset);
    if (!timeline) throw Error("{} has no \"{}\"", path, kTimelineAsset);
    for (const ClipPtr& track : timeline->tracks) DebugLog::DebugLogInfo(track->name);
    auto& director = node().add<TimelinePlayer>();
    director.set_timeline(std::move(*timeline));
    director.bind(0, model);
    timelineControll->timeLine = director;
}

void LoadAndInit::set_up(const std::string& db_path, Node& model) {
    const std::string& id = PublicClass::app->app_id;
    const auto movement = open_table<MotorAnatomy>(db_path).find(id);
    if (!movement) throw Error("There is no movement {}", id);
    DebugLog::DebugLogInfo(movement->MuscleName);

    display->Init(model, *movement, read_muscle_names(db_path, *movement));
    message->init(*movement);
    place(model, movement->ModelPosition, split(movement->MuscleName, ','));

    const std::optional<int> stage_frame = parse_int(movement->StageFrame);
    if (!stage_frame) throw Error("The stage frame \"{}\" is not a whole number", movement->StageFrame);
    timelineControll->stageFrame = static_cast<float>(*stage_frame);
    timelineControll->Init();
}

void LoadAndInit::place(Node& model, const std::string& ModelPosition, const std::vector<std::string>& muscles) {
    const auto texts = split(ModelPosition, ',');
    Vec3 numbers;
    for (int i = 0; i < Vec3::length(); ++i) {
        const auto number = i < std::ssize(texts) ? parse_float(texts[i]) : std::nullopt;
        if (!number) throw Error("The model position \"{}\" is not three numbers", ModelPosition);
        numbers[i] = *number;
    }
    model.set_local_position({numbers.x, numbers.y, 0});
    // The distance is stored with its sign turned. The rig's camera faces the pivot only from the positive side.
    float distance = std::abs(numbers.z);
    // The stored place suits an upright screen. A wide one, which is low, has the movement framed between its bars.
    Vec2 pan{0};
    if (screen().landscape()) {
        const Vec2 framed = frame_movement(model, muscles);
        if (std::isfinite(framed.y)) std::tie(pan.y, distance) = std::pair(framed.x, framed.y);
    }
    cameraCtl->framing = pan;
    cameraCtl->node().set_local_position({pan, distance});
    cameraCtl->Init();
}

/// Centres on the pivot the limb that moves, on the mean of its middles over samples of the whole movement: the
/// movement's muscles (or, without them, what moves, or else all that is shown). Returns the camera's pan upwards and
/// its distance that put the pivot in the middle of the band between the bars, with all that is shown within it.
Vec2 LoadAndInit::frame_movement(Node& model, const std::vector<std::string>& muscles) const {
    std::vector<const MeshRenderer*> shown;
    for (const MeshRenderer* renderer : model.all_in_tree<MeshRenderer>()) {
        if (renderer->enabled() && renderer->mesh()) shown.push_back(renderer);
    }
    TimelinePlayer* director = timelineControll->timeLine ? &*timelineControll->timeLine : nullptr;
    const int samples = director && director->duration() > 0 ? kMovementSamples : 0;
    const double was = director ? director->time : 0;
    const auto pose_at = [&](double time) {
        director->time = time;
        director->evaluate();
        // The muscles take the pose now, and not only before the next frame is drawn.
        for (const MeshRenderer* renderer : shown) {
            if (auto* skin = renderer->node().get<SkinnedMesh>()) skin->bend();
        }
    };
    // Each pose's bounds of each shown part.
    std::vector<std::vector<Bounds>> poses;
    Bounds whole;
    for (int sample = 0; sample <= samples; ++sample) {
        if (samples > 0) pose_at(director->duration() * sample / samples);
        auto& pose = poses.emplace_back();
        for (const MeshRenderer* renderer : shown) whole.add(pose.emplace_back(renderer->world_bounds()));
    }
    if (samples > 0) pose_at(was);
    if (whole.empty()) return Vec2(std::numeric_limits<float>::max());

    std::vector<bool> moves(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) moves[i] = std::ranges::count(muscles, shown[i]->node().name()) > 0;
    const bool without_muscles = std::ranges::none_of(moves, std::identity());
    for (std::size_t i = 0; i < shown.size() && without_muscles; ++i) {
        moves[i] = std::ranges::any_of(poses, [&](const std::vector<Bounds>& pose) {
            return pose[i].min != poses[0][i].min || pose[i].max != poses[0][i].max;
        });
    }
    if (std::ranges::none_of(moves, std::identity())) moves.assign(shown.size(), true);
    // Where the limb is on the whole: the mean of its middles in the poses.
    Vec3 middles{0};
    for (const std::vector<Bounds>& pose : poses) {
        Bounds limb;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (moves[i]) limb.add(pose[i]);
        }
        middles += limb.centre();
    }
    const Vec3 limb_middle = middles / static_cast<float>(poses.size());

    const Vec3 pivot = Interaction::instance->rotateAxis->position();
    const Vec3 offset = pivot - limb_middle;
    model.set_position(model.position() + Vec3(offset.x, offset.y, 0));
    const float above = whole.max.y + offset.y - pivot.y, below = pivot.y - (whole.min.y + offset.y);

    // In shares of the view's half height, from its middle: the middle of the band, and half the band's height.
    const float units_high = screen().size().y / (canvas ? canvas->scale() : 1.f);
    const float middle = (wide_bars.x - wide_bars.y) / units_high;
    const float half_band = 1 - (wide_bars.x + wide_bars.y) / units_high;
    const float slope = std::tan(glm::radians(Interaction::instance->camera().field_of_view / 2));
    const float distance = std::max(above, below) / (kBandShare * half_band * slope);
    return {-middle * slope * distance, distance};
}

}  // namespace tamri
