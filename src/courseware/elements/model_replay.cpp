// ModelController in the timed player: the replay, and the learner's time with the model.
#include <filesystem>

#include "controls/input_gate.hpp"
#include "controls/layer_menu.hpp"
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "courseware/elements/model_page.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/tween.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

constexpr Vec3 kDefaultCameraPlace{0, 0, 20};

/// The camera was moved past the rig, from where the learner's first gesture must go on.
void reread_rig() {
    Interaction& rig = *Interaction::instance;
    rig.reread_for_roll(rig.rotateAxis->euler().z);
    // The limit only grows here: with a limit of 30, a rig distance of 42 raises it to 42, while a
    // distance of 20 leaves it at 30.
    Interaction::maxDistance = std::max(Interaction::maxDistance, rig.distance);
}

void take_pose(const RecordDoc& record) {
    Node &pivot = *Interaction::instance->rotateAxis, &eye = Interaction::instance->node();
    pivot.set_position(PublicTools::Str2Vector3(record.initCamParentPos));
    pivot.set_euler(PublicTools::Str2Vector3(record.initCamParentRot));
    eye.set_position(PublicTools::Str2Vector3(record.initCamPos));
    eye.set_euler(PublicTools::Str2Vector3(record.initCamRot));
}

void change_layer(SceneModels& models, const std::string& group) {
    const Node* button = models.rmm->node().find(group);
    // RecordPlaying calls this inside guarded and has already moved past the item, so a group that
    // is not found is not looked up again.
    if (!button) throw Error("the layer menu has no such group");
    button->require<RightMenuItem>().ChangeLayer(false);
}

// Carries out one recorded operation. The parameter's meaning depends on the action: a structure's
// name for Choose, a group for ChangeLayer, and a truth value for the two toggles, where "True"
// and "true" both switch on and other text switches off. Show works with or without a name.
void replay(const RecordItem& item, SceneModels& models) {
    using enum RecordAction;
    const std::string& parameter = item.raParams;
    switch (item.ra) {
        case Show:
            return parameter.empty() ? models.Show() : models.Show(parameter);
        case ShowAll:
            return models.ShowAll();
        case ShowOthers:
            return models.ShowOthers();
        case Choose:
            models.CheckSelection();  // as the pick that was recorded did
            models.ChooseModelByName(parameter);
            return;
        case Hide:
            return models.Hide();
        case HideOthers:
            return models.HideOthers();
        case Fade:
            return models.Fade();
        case FadeOthers:
            return models.FadeOthers();
        case Splite:
            return models.SplitModel(parameter);
        case toggleMs:
            return models.set_Multi_Selection(to_lower(parameter) == "true");
        case toggleSp:
            return models.set_Split_mode(to_lower(parameter) == "true");
        case ChangeLayer:
            return change_layer(models, parameter);
        case reset:
            return XT_AllButton::Instance->ResetBtn->clicked();
        case cancleSelect:
            return models.CancleSelect();
        // The presenter records turns and moves of the camera, but they are passed over here. The
        // replay takes only the starting pose from the record, in RecordStart.
        case ISO:
        case cpRot:
        case camPos:
            return;
    }
}

/// ReadBookMark passes these by, but the replay may show them again.
void restore_hidden_structures(const SceneModelState& snapshot) {
    for (Model* model : SceneModels::instance->Get_scope_models()) {
        const modelState* entry = snapshot.entry_of(*model);
        // Structures the snapshot does not know, or that were active in it, are left as they are.
        if (!entry || entry->isActive) continue;
        model->node().set_position(entry->position);
        // The plain look comes first, so that what the learner did to the structure is gone before
        // the highlight and the fading of the snapshot are put on.
        model->BecomeNormal();
        if (entry->isSeleted) model->BecomeHight();
        if (entry->isFade) model->BecomeTranslucent();
    }
}

}  // namespace

// Prepares the replay from its beginning. The default pose and the empty list are set before the
// file is looked for, so a page without a record starts from them with nothing to replay.
void ModelController::RecordStart() {
    tempRis.clear();
    recordUpdate = 0;
    Interaction::instance->rotateAxis->set_position(Vec3(0));
    Interaction::instance->node().set_position(kDefaultCameraPlace);
    guarded("reading a page's recorded operations", [this] {
        if (!std::filesystem::exists(record_path())) return;
        RecordDoc record = parse_model_record(read_text_file(record_path()));
        take_pose(record);
        // A field of view of 0 in the record means none was given, and kFieldOfView is used.
        Camera::main()->field_of_view = record.fieldOfView == 0 ? kFieldOfView : record.fieldOfView;
        // Moved last, so a record that fails to parse or to give its pose leaves the list empty.
        tempRis = std::move(record.ris);
        DebugLog::DebugLogInfo(fmt::format("records :{}", tempRis.size()));
    });
    // Needed on both paths, as the camera was placed past the rig even if there was no record.
    reread_rig();
}

// Shows the scene from the appear time up to, but not including, the end time. With times 12 and
// 30, nothing happens at 11.9, the replay runs from 12, and at 30 the scene is closed. If the
// models are not there yet, this call only starts Init and the replay waits for a later one.
void ModelController::play(float time) {
    if (!has_structures_ || time < me->appearTime) return;
    if (time >= me->endTime) return SceneModels::closeTempParent();
    if (!SceneModels::instance) return Init();
    if (!SceneModels::isParentActive()) SceneModels::openTempParent();
    RecordPlaying(time);
}

void ModelController::RecordPlaying(float time) {
    // Catches up with every item due since the last call. With items at 2, 2.5 and 4, a call at
    // time 3 replays the first two. The comparison is strict, so an item at exactly 3 waits for a
    // later time. The items must be in order of time, because the first that is not due stops the
    // loop.
    while (recordUpdate < tempRis.size() && tempRis[recordUpdate].slideTime < time) {
        // Moved on before the replay, so an operation that throws is not tried again on the next
        // call.
        const RecordItem& item = tempRis[recordUpdate++];
        guarded(fmt::format("replaying {} {}", action_name(item.ra), item.raParams),
                [&] { replay(item, *SceneModels::instance); });
    }
}

void ModelController::Pause() {
    if (presenting() || isEnd) return;
    SetModelCam(on_view());
    // A page without a model manager has no state to keep, though its tools are shown all the
    // same.
    if (!has_structures_) return;
    guarded("keeping the model's state", [this] {
        playerCommand.emplace(true);
        // Kept beside the command, since return_to_pause needs both to let the remaining
        // operations act on the same selection.
        selection_at_pause_ = {SceneModels::instance->getSelects(), SceneModels::instance->IsSelectionLock};
    });
}

void ModelController::Begin() {
    if (presenting()) return;
    SetModelCam(false);
    // Without a state kept by Pause, or without a model manager, there is nothing to put back.
    if (SceneModels::instance && playerCommand) {
        guarded("putting the model back", [this, &paused = *playerCommand] { return_to_pause(paused); });
    }
}

void ModelController::return_to_pause(PlayerCommand& paused) {
    // A tween still turning the pivot would go on after the pose is restored and carry the camera
    // away from it, so it is stopped first.
    stop_tweens(*Interaction::instance->rotateAxis);
    XT_MouseFollowRotation::instance->Reset360();
    paused.ReadBookMark();
    // Has to follow ReadBookMark, as it reads the pose that was just put back.
    reread_rig();
    XT_TouchContorl::Instance->GiveUiValue_new(nullptr);

    // Most operations are switches, so those still to come need more than the look of the scene put back.
    restore_hidden_structures(held(paused.modelsState));
    SceneModels& models = *SceneModels::instance;
    // getSelects gives access to the manager's own list, so this assignment replaces the learner's
    // selection.
    models.getSelects() = selection_at_pause_.structures;
    models.IsSelectionLock = selection_at_pause_.locked;
    const SceneBtnState& buttons = held(paused.btnState);
    models.isHideOther = buttons.isHideOtherUI;
    models.isFadeOther = buttons.isTranOtherUI;
    models.isSplit = buttons.isSplitBtnUI;
}

}  // namespace tamri
