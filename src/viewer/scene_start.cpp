// ChooseModel: the states from the start of a scene to its first running frame.
#include "viewer/scene_start.hpp"

#include "core/debug_log.hpp"
#include "core/host_bridge.hpp"
#include "core/public_tools.hpp"
#include "data/records/modules.hpp"
#include "data/repository.hpp"
#include "engine/base/per_run.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/box.hpp"
#include "frame/content_kinds.hpp"
#include "viewer/loading_display.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

// Takes a scene from its start to its first running frame, as a state machine on
// PublicClass::appstate that update reads each frame. The scene name decides whether a SceneModels
// is made, and the kind of content decides how it is filled and which UI comes on. Contents loaded
// in the background go from LoadAsset through Init_2, where registration may take several runs,
// and Init_3 to Running; animation skips Init_3. Callbacks from the SceneModels tasks move the
// state on, and the static signals hand work to the content modules.
ChooseModel::Signals ChooseModel::signals;

namespace {

const PerRun kSignals{[] { ChooseModel::signals = {}; }};

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> choices) {
    return std::ranges::find(choices, text) != choices.end();
}

// Null is accepted, so callers can pass UI nodes that a scene does not have.
void switch_on(Node* node) {
    if (node) node->set_active(true);
}

/// A module that fails costs only its own part of the scene.
void call_module(const sigc::signal<void()>& wanted) {
    guarded("starting a content module", wanted);
}

}  // namespace

// With the state at None, update does nothing until a later step sets another one.
void ChooseModel::awake() {
    instance = this;
    PublicClass::appstate = App_State::None;
}

void ChooseModel::start() {
    // The loader has to be there before create_manager, because InitData uses its instance without
    // a check.
    if (!AsyncLoadModel::instance) node().add<AsyncLoadModel>();
    const std::string& scene = scenes().active();
    if (is_one_of(scene, {"LumeoPlayer", "totalScence", "PPTPlayer"})) {
        PublicClass::appstate = App_State::Running;
        send_event("title");
        return;
    }
    if (scene == "MotorAnatomy") return create_manager();

    // Switched off before create_manager, because InitData switches it on again for the kinds that
    // need it.
    if (ssp_ui) {
        RaycastInCanvas = ssp_ui;
        ssp_ui->set_active(false);
    }
    create_manager();
    DebugLog::DebugLogInfo("JumpState:" + PublicClass::app->JumpState);
    note_jumps();
}

void ChooseModel::create_manager() {
    temp = make_node("SceneModels").add<SceneModels>();
    DebugLog::DebugLogInfo("加载模型管理器------------------");
    InitData(PublicClass::app->app_id);
}

// A kind that matches no branch leaves the state as it is, so no loading starts.
void ChooseModel::InitData(const std::string& nounNo) {
    const std::string kind = PublicClass::app->app_type;
    if (is_one_of(kind, {"model", "acu", "cfd", "new_cfd", "medical", "medical_part", "demo"})) {
        switch_on(model_ui);
        PublicClass::currentModle = ModleChoose::MainModel;
        begin_loading(nounNo);
        AsyncLoadModel::instance->toggleOther(false);
    } else if (kind == "animation") {
        begin_loading(nounNo);
    } else if (kind == "sign_acu") {
        switch_on(ssp_ui);
        PublicClass::currentModle = ModleChoose::MainModel;
        begin_loading(nounNo);
    } else if (kind == "sign_ssp" || kind == "sign_new") {
        PublicClass::currentModle = ModleChoose::MainModel;
        // Loaded in the same call, so registration and its finishing steps have been run before
        // the UI comes on.
        temp->Init_SceneModels(nounNo, false);
        switch_on(ssp_ui);
        switch_on(kind == "sign_ssp" ? ssp_ctrl : sign_new_ctrl);
        if (Node* mini_map = find_node("XiaoRen"); mini_map && kind == "sign_ssp") mini_map->set_active(false);
    } else if (kind == "sign") {
        switch_on(sign_ui);
        PublicClass::currentModle = ModleChoose::SignModel;
        signals.label_model_wanted(nounNo, PublicClass::app->xml_path);
    }
}

// Reading the content opens the temp parent, so it can be closed only afterwards. isInitDown or
// AsyncLoadDown opens it again.
void ChooseModel::begin_loading(const std::string& nounNo) {
    // A content that cannot be read still ends in a running scene, which can be left.
    guarded("reading the content", [&] { temp->Init_SceneModels(nounNo, true); });
    // Registering takes many frames, and they are cheap only while there is nothing to draw.
    SceneModels::closeTempParent();
    PublicClass::appstate = App_State::LoadAsset;
}

// Init_4 falls to the default branch, so nothing new is started while init3 is at work.
void ChooseModel::update() {
    if (scenes().changing()) return;  // a scene that is being left must not go on to announce itself
    switch (PublicClass::appstate) {
        case App_State::LoadAsset:
            return StartAssetLoad();
        case App_State::Init_2:
            return start_registration_run();
        case App_State::Init_3:
            return start_finish();
        case App_State::Running:
            if (isSendTittle) announce_running();
            return run_jumps();
        default:
            return;
    }
}

void ChooseModel::start_registration_run() {
    // A run starts only if a model has arrived since the last one and that run has ended. Two runs
    // at once would move the same cursor.
    if (!hasNewModelLoaded || !isLastScDown) return;
    hasNewModelLoaded = isLastScDown = false;
    // With 3 of 4 loads counted, a missing name stops the run, as its model may still come. At 4
    // of 4 nothing more is expected, so missing names are skipped and the scene can finish.
    const bool all_ended = load_count == std::ssize(load_list);
    temp->run(temp->init2([self = Handle(this)](bool result) { self->isInitDown(result); }, all_ended));
}

void ChooseModel::isInitDown(bool result) {
    isLastScDown = true;
    // The state stays at Init_2, and the next model to arrive starts another run.
    if (!result) return;
    if (!PublicClass::kind_is("animation")) {
        DebugLog::DebugLogInfo("初始化右侧菜单");
        PublicClass::appstate = App_State::Init_3;
        return;
    }
    // Animation does not reach AsyncLoadDown, so the parent is opened and the message closed here.
    SceneModels::openTempParent();
    AsyncLoadModel::instance->close_message();
    guarded("starting motion anatomy", [] {
        const Model* first = PublicClass::Transform_parent->first_in_tree<Model>();
        signals.motion_ready(kMainDatabase, first ? &first->node() : nullptr,
                             PublicClass::TimelineFilePath + ".timeline");
    });
    // Set outside the guarded call, so a failure in the motion module does not keep the scene from
    // running.
    PublicClass::appstate = App_State::Running;
    DebugLog::DebugLogInfo("tittle");
    send_event("title");
}

void ChooseModel::start_finish() {
    DebugLog::DebugLogInfo("init3处理。。。。。");
    const std::string& id = PublicClass::app->app_id;
    // This content finishes without init3, so no relations are built and nothing is hidden for it.
    if (id == "SA0101047" && PublicClass::kind_is("medical_part")) return AsyncLoadDown();
    // Leaving Init_3 at once keeps the next update from starting init3 a second time.
    PublicClass::appstate = App_State::Init_4;
    temp->run(temp->init3(id, [self = Handle(this)] { self->AsyncLoadDown(); }));
}

void ChooseModel::AsyncLoadDown() {
    // Still true the first time, since announce_running clears it only once the state is Running.
    // A later finish leaves the temp parent alone.
    if (isSendTittle) SceneModels::openTempParent();
    AsyncLoadModel::instance->toggleOther(true);
    PublicClass::appstate = App_State::Running;
    if (PublicClass::kind_is("sign_acu")) switch_on(acu_ctrl);
    // The member is emptied before the call, so the callback runs once and may set a new one for
    // the next finish.
    if (secondCallback) std::exchange(secondCallback, {})();
}

void ChooseModel::announce_running() {
    // Cleared before anything else, so that the announcement is made once even if a later step
    // fails.
    isSendTittle = false;
    // A default App stands in when none is set, so the tests below need no null check.
    const App app = PublicClass::app ? *PublicClass::app : App();
    if (is_model_kind(app.app_type)) call_module(signals.bookmark_baseline_wanted);
    if (app.app_id == "TSXW01") call_module(signals.ar_object_wanted);

    tell_if_incomplete();
    DebugLog::DebugLogInfo("title");
    const auto* started = diagnostics::time::instance.get();
    DebugLog::DebugLogInfo(PublicTools::getTime("yyyy-MM-dd HH:mm:ss:SS") + "-" + (started ? started->startTime : ""));
    send_event("title");

    if (app.app_type == "new_cfd") {
        DebugLog::DebugLogInfo("app_type==" + app.app_type);
        call_module(signals.trigger_skin_wanted);
    }
    if (app.app_type == "acu") call_module(signals.acupoints_wanted);
    if (is_pathology_kind(app.app_type)) call_module(signals.pathology_buttons_wanted);
}

/// The scene runs all the same, so that it can be left.
void ChooseModel::tell_if_incomplete() {
    // The kind "sign" is left out because its model goes through label_model_wanted and leaves
    // SceneModels empty. A failed archive brings up the notice even if other models were
    // registered.
    const bool empty = temp && !PublicClass::kind_is("sign") && temp->getModels().empty();
    if (empty || archive_failed_) switch_on(AsyncLoadModel::instance->missing_notice);
}

// True only if what the pointer hits lies within RaycastInCanvas. With the canvas missing or
// inactive, no hit test is made.
bool ChooseModel::CheckGuiRaycastObjects() {
    if (!RaycastInCanvas || !RaycastInCanvas->active_in_hierarchy()) return false;
    const Node* hit = ui::hit(input().pointer());
    return hit && hit->is_within(*RaycastInCanvas);
}

// Gives one name per row in table order, so a name that occurs twice is returned twice.
std::vector<std::string> ChooseModel::GetInintModelList(const std::string& db_path) {
    std::vector<std::string> names;
    for (const AcupointInfo& row : read_table<AcupointInfo>(db_path)) names.push_back(row.sm_name);
    return names;
}

// The click runs at once, the panel and the parameters follow later. The handle is copied into the
// delayed call because the caller's reference may be gone by then.
void ChooseModel::onclick(const std::function<void()>& click, const Handle<Node>& panel) {
    click();
    after(1, [panel] {
        switch_on(panel);
        Interaction::instance->setParamValue3();
        DebugLog::DebugLogInfo(PublicTools::Vector32Str(Interaction::instance->rotateAxis->euler(), "f1"));
    });
}

}  // namespace tamri
