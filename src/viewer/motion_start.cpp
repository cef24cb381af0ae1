#include "viewer/motion_start.hpp"

#include <algorithm>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/records/modules.hpp"
#include "data/repository.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "viewer/orbit_rig.hpp"

namespace tamri {
namespace {

constexpr const char* kTimelineAsset = "new timeline";
/// Of the view's height, what a model takes on a wide screen: the rest is for the bars above and below it.
constexpr float kWideHeightShare = 0.62f;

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
    place(model, movement->ModelPosition);

    const std::optional<int> stage_frame = parse_int(movement->StageFrame);
    if (!stage_frame) throw Error("The stage frame \"{}\" is not a whole number", movement->StageFrame);
    timelineControll->stageFrame = static_cast<float>(*stage_frame);
    timelineControll->Init();
}

void LoadAndInit::place(Node& model, const std::string& ModelPosition) {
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
    // The stored place suits an upright screen. A wide one, which is low, has the model centred on the pivot and as
    // high as the model scenes show theirs.
    if (screen().landscape()) distance = std::min(distance, centre_on_pivot(model));
    cameraCtl->node().set_local_position({0, 0, distance});
    cameraCtl->Init();
}

/// Returns the distance from which the model, now centred on the pivot, takes its share of the view's height.
float LoadAndInit::centre_on_pivot(Node& model) const {
    Bounds shown;
    for (const MeshRenderer* renderer : model.all_in_tree<MeshRenderer>()) {
        if (renderer->enabled() && renderer->mesh()) shown.add(renderer->world_bounds());
    }
    if (shown.empty()) return std::numeric_limits<float>::max();
    const Vec3 offset = Interaction::instance->rotateAxis->position() - shown.centre();
    model.set_position(model.position() + Vec3(offset.x, offset.y, 0));
    const float slope = std::tan(glm::radians(Interaction::instance->camera().field_of_view / 2));
    return shown.size().y / 2 / (kWideHeightShare * slope);
}

}  // namespace tamri
