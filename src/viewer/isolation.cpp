// SceneModels: isolation, split moves, and the model root.
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/tween.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

// One command for both directions, chosen by isISO.
void SceneModels::ISO() {
    DebugLog::DebugLogInfo(std::to_string(selection_scene_model_name.size()));
    // Ending needs no selection: the host's list isolates and then lets go of what it selected.
    if (selection_scene_model_name.empty() && !isISO) return;
    action_reported(RecordAction::ISO, "");
    isISO ? end_isolation() : begin_isolation();
}

void SceneModels::begin_isolation() {
    Interaction& rig = *Interaction::instance;
    Node& pivot = *rig.rotateAxis;
    // Both must be read before ResetCameraPos below moves the rig; end_isolation puts them back.
    CamBoxpos = pivot.local_position();
    Campos = rig.node().local_position();
    about_to_change();

    return_isolated_to_parents();  // of an isolation that a reset ended
    Bounds positions;
    for (Model* model : selected_models()) {
        Node& structure = model->node();
        // `thismodel` and `parent` run in step: entry i of one belongs to entry i of the other.
        // The old parent has to be noted before set_parent replaces it.
        thismodel.emplace_back(structure);
        parent.emplace_back(structure.parent());
        positions.add(structure.position());
        structure.set_parent(PublicClass::Transform_parent);
    }
    rig.ResetCameraPos();
    stop_tweens(pivot);  // a glide that is still under way would carry it off again
    // The middle of the box round the structures' positions, not their mean: positions at x 0, 1
    // and 5 give 2.5. Their meshes play no part.
    pivot.set_local_position(positions.centre());
    if (BoxControll::instance) BoxControll::instance->StartTrigger(positions.centre().x, positions.centre().y);

    isISO = true;
    hidiGOList.clear();
    for (Model* model : unselected_models()) {
        // Structures that were hidden before are left out of hidiGOList, so that ending the
        // isolation does not bring them up.
        if (!model->isActive) continue;
        model->BecomeHide();
        hidiGOList.emplace_back(model);
    }
}

void SceneModels::end_isolation() {
    if (BoxControll::instance) BoxControll::instance->EndTrigger();
    Interaction& rig = *Interaction::instance;
    rig.TranslateOpera(Campos);
    rig.rotateAxis->set_local_position(CamBoxpos);
    // The camera's local z serves as its distance, and the rig's angles are reread only after
    // pivot and camera are back in place.
    rig.fix_dis = Campos.z;
    rig.reread_for_roll(signed_angle(rig.rotateAxis->euler().z));
    return_isolated_to_parents();

    isISO = false;
    for (Model* model : living(hidiGOList)) {
        // One that was shown and picked meanwhile keeps its highlight, as long as it is selected.
        if (!model->isSeleted) model->BecomeNormal();
        model->BecomeDisplay();
    }
}

// Drops the isolation without its way back: the structures return to their parents, but the camera
// stays where it is and the hidden ones stay hidden.
void SceneModels::forget_isolation() {
    if (!isISO) return;
    if (BoxControll::instance) BoxControll::instance->EndTrigger();
    return_isolated_to_parents();
    hidiGOList.clear();
    isISO = false;
}

void SceneModels::return_isolated_to_parents() {
    // A pair is skipped if either node is gone. Clearing both lists makes a second call do
    // nothing, so begin_isolation and destoryTempParent can call this whether or not an isolation
    // is open.
    for (std::size_t i = 0; i < std::min(thismodel.size(), parent.size()); ++i) {
        if (thismodel[i] && parent[i]) thismodel[i]->set_parent(parent[i]);
    }
    thismodel.clear();
    parent.clear();
}

void SceneModels::SplitModel(const std::string& param) {
    // Announced before the text is looked at, so a move that then fails has been announced too.
    announce(RecordAction::Splite, param);
    guarded("a split move", [&] {
        const auto parts = split(param, '$');
        // The text is a name, a '$' and a position; parts after the second are ignored. A name
        // that GetModel does not find ends the move quietly, while a missing position throws.
        if (parts.size() < 2) throw Error("\"{}\" has no position", param);
        Model* model = GetModel(parts[0]);
        if (!model) return;
        const Vec3 position = PublicTools::Str2Vector3(parts[1]);
        model->node().set_position(position);
        relationModelSplite(parts[0], position);
    });
}

void SceneModels::relationModelSplite(const std::string& modelName, Vec3 currentPos) {
    if (!modelToRelation || !modelToRelation->contains(modelName)) return;
    guarded("moving related structures", [&] {
        // Measured from the stored positions, not from where the structures are now, so repeated
        // moves do not add up. If the named one is stored at x 2 and goes to 5, a related one
        // stored at 10 goes to 13; a further move to 6 puts it at 14.
        const Vec3 offset = currentPos - getPos(modelName);
        for (Model* related : living(modelToRelation->at(modelName))) {
            related->node().set_position(getPos(related->name()) + offset);
        }
    });
}

Vec3 SceneModels::getPos(const std::string& name) const {
    const auto found = scope_scene_model_position.find(name);
    // Throwing keeps a structure without a stored position from being taken to the origin.
    // relationModelSplite calls this inside guarded.
    if (found == scope_scene_model_position.end()) throw Error("getPos null");
    return found->second;
}

void SceneModels::destoryTempParent() {
    DebugLog::DebugLogInfo("reset all model states");
    // Whatever a scene did to the structures must not reach the next one, however it is left.
    if (boom::instance) boom::instance->ClearBoom();
    // Parents come before positions: put_away sends each structure to its initial place once it
    // hangs where it belongs again.
    if (instance) instance->return_isolated_to_parents();
    const auto put_away = [](Model& model) {
        model.BecomeHide();
        model.BecomeNormal();
        model.isIgnore = false;
        if (instance) instance->return_to_initial_position(model);
    };
    OperaModelByModelList(put_away, living(PublicClass::AllModels));
    if (Node* root = PublicClass::Transform_parent) {
        root->set_active(true);  // so that the walk finds those that are on, which the registry does not have
        OperaModelByModelList(put_away, root->all_in_tree<Model>());
    }
    closeTempParent();
}

void SceneModels::closeTempParent() {
    guarded("hiding the model root", [] { PublicClass::Transform_parent->set_active(false); });
}

void SceneModels::openTempParent() {
    guarded("showing the model root", [] { PublicClass::Transform_parent->set_active(true); });
}

bool SceneModels::isParentActive() {
    // Without a root the answer is false, the same as for one that is off.
    return PublicClass::Transform_parent && PublicClass::Transform_parent->active();
}

}  // namespace tamri
