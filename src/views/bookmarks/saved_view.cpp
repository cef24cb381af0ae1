#include "views/bookmarks/saved_view.hpp"

#include <algorithm>
#include <unordered_map>

#include "controls/input_gate.hpp"
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/json.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr float kLeastSquaredMove = 1e-10f;

using Change = std::pair<Model*, modelmessage>;

modelmessage flags_of(const Model& model) {
    return {model.isSeleted, model.isTranslucent, model.isActive, model.isSignShow};
}

bool differs(Vec3 a, Vec3 b) {
    return glm::dot(a - b, a - b) >= kLeastSquaredMove;
}

void show_as(Model& model, const modelmessage& flags) {
    flags.isselect ? model.BecomeHight() : model.BecomeNormal();
    if (flags.isTrans) model.BecomeTranslucent();
    model.set_shown(flags.isActive);
}

void changeCamera(const camera_params& pose) {
    XT_MouseFollowRotation::instance->Reset360();
    apply_camera_pose(pose);
}

/// Selects as the learner would have, so that the info panel, the toolbar and the host follow. A translucent structure
/// keeps its flag when it leaves the selection, so those go first and a highlighted one ends up as the selection.
void select_again(const std::vector<Change>& changes) {
    SceneModels& models = *SceneModels::instance;
    for (const bool translucent : {true, false}) {
        for (const auto& [model, flags] : changes) {
            if (!flags.isselect || flags.isTrans != translucent) continue;
            models.IsChooseModelByNameSelect(model->name());
            if (XT_TouchContorl::Instance) XT_TouchContorl::Instance->GiveUiValue_new(model);
            models.isTran = flags.isTrans;
            models.isHide = !flags.isActive;
            models.IsSelectionLock = models.isTran || models.isHide;
        }
    }
}

}  // namespace

void ViewBaseline::take() {
    structures_.clear();
    for (Model* model : SceneModels::instance->Get_init_models()) {
        structures_.push_back({model, model->node().position(), flags_of(*model)});
    }
}

allMark ViewBaseline::capture() const {
    allMark view{.camera_Params = current_camera_pose()};
    if (const SceneModels* models = SceneModels::instance) {
        view.is_multi_Mode = models->Multi_Selection();
        view.isSpliteMode = models->Split_mode();
    }
    for (const Structure& start : structures_) {
        if (!start.model) continue;
        const Vec3 position = start.model->node().position();
        const modelmessage now = flags_of(*start.model);
        const bool moved = differs(position, start.pos);
        if (moved) console_line(start.model->name());
        if (!moved && now == start.flags) continue;
        view.mms.push_back({start.model->name(), position, now.isselect, now.isTrans, now.isActive, now.isSignShow});
    }
    // The selected ones last, in the order in which they were picked: a restore selects them in the order of the
    // list, and the one picked last is the one that the info panel shows.
    if (const SceneModels* models = SceneModels::instance) {
        std::vector<mm> in_order;
        const auto take = [&](const auto& belongs) {
            for (mm& entry : view.mms) {
                if (!entry.name.empty() && belongs(entry)) in_order.push_back(std::exchange(entry, {}));
            }
        };
        const auto picked = living(models->selection_scene_model_name);
        take([&](const mm& entry) {
            return !entry.isselect ||
                   std::ranges::none_of(picked, [&](const Model* m) { return m->name() == entry.name; });
        });
        for (const Model* model : picked) take([&](const mm& entry) { return entry.name == model->name(); });
        view.mms = std::move(in_order);
    }
    return view;
}

void ViewBaseline::restore(const std::string& mark) const {
    XT_AllButton& toolbar = *XT_AllButton::Instance;
    // The modes are toggles, and the reset leaves this one on.
    if (SceneModels::instance->Split_mode()) PublicClass::splitmode->closeMode();
    toolbar.ResetModel();

    const auto view = from_json_text<allMark>(mark);
    if (view.is_multi_Mode) toolbar.OpenMultipleModel();
    if (view.isSpliteMode) PublicClass::splitmode->OpenSplitMode();
    if (view.camera_Params) changeCamera(*view.camera_Params);
    changeModelState(view.mms);
}

void ViewBaseline::changeModelState(const std::vector<mm>& mms) const {
    // A reset is not quite the baseline: it makes opaque what started translucent.
    std::unordered_map<std::string_view, Model*> by_name;
    for (const Structure& start : structures_) {
        if (!start.model) continue;
        show_as(*start.model, start.flags);
        by_name.emplace(start.model->name(), start.model);
    }
    if (std::ranges::any_of(mms, &mm::isTrans)) SceneModels::about_to_change();

    std::vector<Change> changes;
    for (const mm& entry : mms) {
        const auto found = by_name.find(entry.name);
        if (found == by_name.end()) {
            DebugLog::DebugLogInfo("the bookmark names a structure that the scene lacks: " + entry.name);
            continue;
        }
        Model& model = *found->second;
        if (differs(model.node().position(), entry.pos)) model.node().set_position(entry.pos);
        changes.push_back({&model, {entry.isselect, entry.isTrans, entry.isActive, entry.isSignShow}});
    }
    select_again(changes);
    // Last, since selecting one structure changes the look of others.
    for (const auto& [model, flags] : changes) show_as(*model, flags);
}

}  // namespace tamri
