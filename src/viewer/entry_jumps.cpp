// ChooseModel: going straight to what the host's App record names, once the scene runs.
#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/json.hpp"
#include "core/public_tools.hpp"
#include "data/repository.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/content_kinds.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"
#include "viewer/search.hpp"

namespace tamri {

namespace {

/// What `signModelName` holds in the model kinds.
struct modelMsg {
    std::string showModel;  ///< structures to show beside the bones, between commas
    std::string selModel;   ///< the Chinese name of the one to select
};
// from_json_text works from this description, so the member names are the JSON keys, and a new
// member must be listed here to be read.
BOOST_DESCRIBE_STRUCT(modelMsg, (), (showModel, selModel))

/// Structures inside the skull, which the bones around them would hide.
bool istoulu(std::string_view chinese_name) {
    static constexpr std::string_view kInsideSkull[] = {"筛骨", "蝶骨", "犁骨", "腭骨", "泪骨", "下鼻甲", "锤骨",
                                                        "砧骨", "镫骨", "大脑", "小脑", "脑干", "垂体"};
    // A part of the name is enough, so a side or region may be added: "左侧筛骨" matches through "筛骨".
    return std::ranges::any_of(kInsideSkull, [&](std::string_view name) { return contains(chinese_name, name); });
}

}  // namespace

// Only sets flags, which run_jumps later consumes. The tissue flag is set before the early return
// because it does not depend on signModelName.
void ChooseModel::note_jumps() {
    const App& app = *PublicClass::app;
    const bool model_kind = is_model_kind(app.app_type);
    isShowTissueModel = model_kind && !app.tissueModelName.empty();
    if (app.signModelName.empty()) return;
    isShowSignModel = model_kind;
    // The remaining jumps are told apart by the active scene, so this must run while that scene is
    // the active one.
    isShowNewSignModel = !model_kind && scenes().active() == "UI_sign_all";
    isSelectCFD = !model_kind && scenes().active() == "CFD";
}

void ChooseModel::run_jumps() {
    // std::exchange clears each flag before its jump, so a jump runs at most once per note. A
    // tissue jump that succeeds cancels the structure jump.
    if (std::exchange(isShowTissueModel, false) && jump_to_tissue()) {
        isShowSignModel = false;
        DebugLog::DebugLogInfo("showing the tissue " + PublicClass::app->tissueModelName);
    }
    if (std::exchange(isShowSignModel, false)) jump_to_structure();
    // The name is cleared only if the jump was taken; otherwise it stays in the record.
    if (std::exchange(isSelectCFD, false) && signals.trigger_point_jump(PublicClass::app->signModelName)) {
        PublicClass::app->signModelName.clear();
    }
    if (std::exchange(isShowNewSignModel, false)) ShowNewSignModel();
}

bool ChooseModel::jump_to_tissue() {
    const auto row = open_table<GetStructList>().Select().where("nounName", PublicClass::app->tissueModelName).first();
    if (!row) return false;
    const auto names = SceneModels::getListByObj(*row);
    if (names.empty()) return false;
    // A known tissue with no structure in this scene still counts as handled: the view stays as it
    // is, and the structure jump is skipped.
    if (std::ranges::none_of(names, [this](const std::string& name) { return temp->GetModel(name); })) return true;

    isolate_together(names);
    // A row without a distance is left to the zoom of the isolation.
    if (const Vec3 camera = PublicTools::Str2Vector3(row->camPos); camera.z > 0) {
        Interaction::instance->TranslateOpera(camera);
    }
    Interaction::instance->setParamValue2();
    return true;
}

bool ChooseModel::jump_to_structure() {
    const auto wanted = from_json_text<modelMsg>(PublicClass::app->signModelName);
    const auto rows = open_table<GetSubModel>().Select().where("chName", wanted.selModel).to_vector();
    // Several rows can share a Chinese name, so the first whose structure is loaded is taken. This
    // also makes the dereference below valid.
    const auto row = std::ranges::find_if(rows, [this](const GetSubModel& one) { return temp->GetModel(one.name); });
    if (row == rows.end()) return false;
    Model& target = *temp->GetModel(row->name);
    temp->IsChooseModelByNameSelect(row->name);

    // With no listener connected the signal returns an empty optional, which leads to the plain
    // isolation, as for structures inside the skull.
    const auto skeleton = SceneModels::first_layer_asked("骨学");
    if (!skeleton || istoulu(wanted.selModel)) {
        XT_AllButton::Instance->ISO();
    } else {
        const std::vector<Model*>& bones = *skeleton;
        SceneModels::Names company;
        for (const Model* bone : bones) company.push_back(bone->name());
        // A target that is itself a bone is shown with the bones alone. For any other, the listed
        // names join them: "a,b" adds a and b.
        if (std::ranges::count(bones, &target) == 0) {
            std::ranges::move(split(wanted.showModel, ','), std::back_inserter(company));
        }
        isolate_together(company);
        // ChooseModel toggles, so this relies on the target being unselected after the isolation.
        temp->ChooseModel(target);
    }
    // This is a switch, not a start: a spin that is already on would stop.
    CameraPresets::instance->To_360();
    XT_TouchContorl::Instance->GiveUiValue_new(&target);
    return true;
}

void ChooseModel::ShowNewSignModel() {
    const App& app = *PublicClass::app;
    DebugLog::DebugLogInfo(app.app_type);
    // For sign_acu the id picks the signal: "AA0100000" goes to the meridians and any other id to
    // the acupoints. Other types only leave their log line.
    if (app.app_type == "sign_new") {
        signals.label_jump(app.signModelName);
    } else if (app.app_type == "sign_acu") {
        (app.app_id == "AA0100000" ? signals.meridian_jump : signals.acupoint_jump)(app.signModelName);
    }
}

}  // namespace tamri
