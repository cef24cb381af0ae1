#include "views/scene_command.hpp"

#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

void restore_modes(const SceneBtnState& buttons) {
    SceneModels& models = *SceneModels::instance;
    if (buttons.isSplitBtnUI != SplitMode::isSpliteMode && PublicClass::splitmode) {
        if (models.Multi_Selection()) models.set_Multi_Selection(false);  // or split mode would refuse to open
        PublicClass::splitmode->OpenSplitMode();
    }
    const bool multi = buttons.isMultiBtnUI;
    models.set_Multi_Selection(multi);
    if (const XT_AllButton* toolbar = XT_AllButton::Instance) {
        show_if_present(toolbar->closeMu, multi);
        show_if_present(toolbar->openMu, !multi);
    }
    if (multi && XT_TouchContorl::Instance) show_if_present(XT_TouchContorl::Instance->expPanel, true);
    send_event(multi ? "MultiSelectionOpen" : "MultiSelectionClose");
}

void restore_structure(Model& model, const modelState& entry) {
    model.set_shown(entry.isActive);
    if (!entry.isActive) {
        // Its look as it was saved, so that showing it again later brings back neither highlight nor a stray fade.
        model.BecomeNormal();
        if (entry.isFade) model.BecomeTranslucent();
        return;
    }
    model.node().set_position(entry.position);
    if (entry.isSeleted) {
        SceneModels::instance->ChooseModel(model);
        if (const ModelInfo* info = PublicClass::info_of(model.name())) send_model_event(*info);
    } else {
        model.BecomeNormal();
    }
    if (entry.isFade) model.BecomeTranslucent();
}

}  // namespace

SceneBtnState::SceneBtnState() {
    const SceneModels* models = SceneModels::instance;
    if (!models) return;
    isMultiBtnUI = models->is_multi_Mode;
    isSplitBtnUI = models->isSplit;
    isTranUI = models->isTran;
    isTranOtherUI = models->isFadeOther;
    isHideUI = models->isHide;
    isHideOtherUI = models->isHideOther;
}

PlayerCommand::PlayerCommand() : modelsState(std::in_place) {}

PlayerCommand::PlayerCommand(bool isRecord) {
    if (!isRecord) return;
    modelsState.emplace();
    btnState.emplace();
    cameraParams.emplace();
}

PlayerCommand::PlayerCommand(int recordBtn) {
    if (recordBtn == 1) btnState.emplace();
}

PlayerCommand::PlayerCommand(SceneModelState models) : modelsState(std::move(models)) {}

PlayerCommand::PlayerCommand(SceneModelState models, SceneBtnState buttons, CameraParams camera)
    : modelsState(std::move(models)), btnState(std::move(buttons)), cameraParams(camera) {}

void PlayerCommand::RevocationCommand() {
    held(modelsState).restore_display();
}

void PlayerCommand::ReadBookMark() {
    restore_modes(held(btnState));
    DebugLog::DebugLogInfo("交互模块赋值");
    held(cameraParams).restore();

    const auto structures = SceneModels::instance->Get_scope_models();
    DebugLog::DebugLogInfo("场景模型信息");
    DebugLog::DebugLogInfo(fmt::format("场景模型长度 {}", structures.size()));
    // The selection rule toggles, so it would deselect a structure that is still selected.
    SceneModels::instance->CancleSelect();
    for (Model* model : structures) {
        if (const modelState* entry = held(modelsState).entry_of(*model)) {
            restore_structure(*model, *entry);
        } else {
            DebugLog::DebugLogInfo("the saved view has no structure " + model->name());
        }
    }
}

}  // namespace tamri
