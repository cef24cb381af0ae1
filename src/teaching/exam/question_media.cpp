// QuestingPanel: a question's video, picture or structures.
#include "controls/input_gate.hpp"
#include "controls/toolbar.hpp"
#include "controls/video_player.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "engine/scene/clock.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam/question_picture.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

// The least time between two turns of the flashing; a smaller FrameLength is raised to it.
constexpr float kShortestFlash = 0.3f;

}  // namespace

void QuestingPanel::start_media() {
    using enum Question::QuestionType;
    // There must be a current question. The buttons for structures are switched before loadModel,
    // which hides them again if no model came up.
    const Question& question = *current();
    const bool has_structures = question.questionType == model || question.questionType == thumbtack;
    ModelButtonPanelSwitch(has_structures);
    if (question.questionType == movie) node().require<MovieControl>().initMovie(question.url);
    if (question.questionType == picture) node().require<PictureControl>().initImage(question.url);
    if (has_structures) loadModel();
}

void QuestingPanel::stop_media() {
    // Both are stopped whatever the type of the question, so this does not depend on current() and
    // also works past the last question.
    node().require<PictureControl>().stop();
    node().require<MovieControl>().stop();
}

void QuestingPanel::ModelButtonPanelSwitch(bool shown) {
    ModelButtonPanel->set_active(shown);
    deleteButton->node().set_active(GlobalVariable::practiceState == PracticeState::errors);
}

void QuestingPanel::put_models_away() {
    // resetHighLight lights the structures when they are loaded, so `flash` starts as true and the
    // first turn puts them out.
    flash = true;
    if (!SceneModels::instance) return;
    SceneModels::closeTempParent();
    SceneModels::destoryTempParent();
    // While the instance is null, resetHighLight and flashModels return at once.
    SceneModels::instance = nullptr;
}

void QuestingPanel::loadModel() {
    const Question& question = *current();
    PublicClass::currentModle = ModleChoose::MainModel;
    // The structures of the question before go at once, before their successor is made.
    if (SceneModelsObj) SceneModelsObj->destroy_now();
    SceneModelsObj = make_node("SceneModelsObj");
    auto& models = SceneModelsObj->add<SceneModels>();
    guarded("loading a question's structures", [&] {
        // A nounNo takes precedence over the list of names, which then serves only for flashing.
        if (!question.nounNo.empty()) {
            models.Init_SceneModels(question.nounNo, false);
        } else {
            SceneModels::Names names;
            // Every name is loaded whatever its flag; the flag only decides whether flashModels
            // chooses it.
            for (const auto& [name, flagged] : question.selectModelDic.value_or(Question::Structures())) {
                names.push_back(name);
            }
            models.Init_SceneModelsByList(names, std::nullopt, {}, std::nullopt, false);
        }
        resetHighLight();
    });
    // Nothing was loaded, so the buttons for structures go and the picture control shows that
    // something is missing.
    if (!models.getModels().empty()) return;
    ModelButtonPanelSwitch(false);
    node().require<PictureControl>().show_missing();
}

void QuestingPanel::resetHighLight() {
    if (!current() || !SceneModels::instance) return;
    XT_AllButton::Instance->ResetModel();
    XT_AllButton::Instance->ResetView();
    Interaction& rig = *Interaction::instance;
    // The pan and the turn go back to zero while the depth stays. This has to come before
    // resetPos, which replaces it only if `autoPos` is on and the question has a pose.
    rig.TranslateOpera({0, 0, rig.node().local_position().z});
    rig.RotateOpera(Vec3(0));
    DebugLog::DebugLogInfo("resetPos");
    resetPos();
    flashModels(*current(), true);
}

void QuestingPanel::resetPos() {
    DebugLog::DebugLogInfo(fmt::format("autoPos {}", autoPos));
    const auto& pose = current()->cp;
    if (!autoPos || !pose) return;
    DebugLog::DebugLogInfo(PublicTools::Vector32Str(pose->localPos, "f1"));
    Interaction& rig = *Interaction::instance;
    rig.TranslateOpera(pose->localPos);
    rig.RotateOpera(pose->boxRotation);
    // The z of the pose is both the depth of the rig and its distance, so the two have to be set
    // together.
    rig.distance = pose->localPos.z;
}

void QuestingPanel::flashModels(const Question& q, bool lit) {
    SceneModels* models = SceneModels::instance;
    if (!q.selectModelDic || !models) return;
    models->set_Multi_Selection(true);
    // Each call starts from an empty selection. With `lit` false nothing is chosen afterwards,
    // which is the dark half of the flashing.
    models->CancleSelect();
    for (const auto& [name, flagged] : *q.selectModelDic) {
        if (flagged && lit) models->ChooseModelByName(name);
    }
}

void QuestingPanel::advance_flash() {
    const float phase = std::max(kShortestFlash, FrameLength);
    AccumilatedTime += frame_clock().delta;
    // What is left over carries into the next frame. With a phase of 0.3 and 0.7 gathered, there
    // are two turns and 0.1 remains. The lower bound on the phase also makes sure that the loop
    // ends.
    while (AccumilatedTime > phase) {
        GameFrameTurn();
        AccumilatedTime -= phase;
    }
}

void QuestingPanel::GameFrameTurn() {
    flash = !flash;
    guarded("flashing a question's structures", [this] { flashModels(*current(), flash); });
}

}  // namespace tamri
