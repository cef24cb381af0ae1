#include "viewer/snapshot.hpp"

#include "core/debug_log.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

SceneModelState::SceneModelState() {
    if (!SceneModels::instance) return;
    const Vec3 pivot = Interaction::instance ? Interaction::instance->rotateAxis->position() : Vec3(0);
    auto& entries = SceneModelStateDict.emplace();
    for (const Model* model : SceneModels::instance->Get_scope_models()) {
        entries.emplace(model->name(), modelState{.isFade = model->isTranslucent,
                                                  .isActive = model->isActive,
                                                  .isSeleted = model->isSeleted,
                                                  .position = model->node().position(),
                                                  .isSignShow = model->isSignShow,
                                                  .Boxposition = pivot});
    }
}

const modelState* SceneModelState::entry_of(const Model& model) const {
    if (!SceneModelStateDict) return nullptr;
    const auto found = SceneModelStateDict->find(model.name());
    return found == SceneModelStateDict->end() ? nullptr : &found->second;
}

void SceneModelState::restore_display() const {
    SceneModels& scene = *SceneModels::instance;
    Node* pivot = Interaction::instance ? Interaction::instance->rotateAxis.get() : nullptr;
    for (Model* model : scene.Get_scope_models()) {
        const modelState* entry = entry_of(*model);
        if (!entry) {
            DebugLog::DebugLogInfo("the snapshot has no structure " + model->name());
            continue;
        }
        // Hidden ones too: fading the others reaches those that are away, and they would come back faded.
        model->BecomeNormal();
        if (entry->isFade) model->BecomeTranslucent();
        model->set_shown(entry->isActive);
        if (!entry->isActive) continue;
        if (entry->isSignShow) scene.isISO = false;
        if (pivot) std::exchange(pivot, nullptr)->set_position(entry->Boxposition);
    }
    // Nothing wears the highlight any more, and a list that says otherwise would take the next tap for a deselection.
    scene.selection_scene_model_name.clear();
    scene.IsSelectionLock = false;
}

CameraParams::CameraParams() {
    const Interaction* rig = Interaction::instance;
    if (!rig) return;
    rotateAxis = rig->rotateAxis->local_position();
    positionx = rig->node().local_position().x;
    positiony = rig->node().local_position().y;
    distance = rig->distance;
    rotation = {rig->y, rig->x, 0};
}

void CameraParams::restore() const {
    Interaction& rig = *Interaction::instance;
    rig.TranslateOpera({positionx, positiony, distance});
    // Zooming goes on from the field, and a later capture stores it: left as it was, the next step of the wheel or of
    // a pinch would jump back to it, and a view captured now would come back at that distance.
    rig.distance = distance;
    rig.rotateAxis->set_local_position(rotateAxis);
    rig.RotateOpera(rotation.y, rotation.x);
}

}  // namespace tamri
