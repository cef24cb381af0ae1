#include "modules/pathology/pathology.hpp"

#include "controls/picker.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "data/repository.hpp"
#include "frame/archive_loading.hpp"
#include "modules/shared_steps.hpp"
#include "viewer/camera_poses.hpp"
#include "viewer/gestures.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"
#include "views/undo.hpp"

namespace tamri {

namespace {

/// A scene may give both ways of showing the same controls to hide. Such a control comes back only once neither holds
/// the screen.
void show_unless_held(std::span<const Handle<Node>> nodes, std::span<const Handle<Node>> also_held, bool held) {
    for (const Handle<Node>& node : nodes) {
        if (held && std::ranges::count(also_held, node) > 0) continue;
        show_if_present(node, true);
    }
}

}  // namespace

void PathologyControll::awake() {
    instance = this;
    listen(ChooseModel::signals.pathology_buttons_wanted, [this] { ShowPathologyUI(); });
}

void PathologyControll::ShowPathologyUI() {
    console_line(PublicClass::app->app_type);
    const bool cases = PublicClass::kind_is("medical");
    show_all(cases ? std::array{searchPathologyBtn, clickVideoButton} : std::array{searchPartBtn, spiltBtn}, true);
}

void PathologyControll::ClickSearchPathology() {
    VornMessageManager::SendMessageToRN("clickPathology", nullptr, "");
    console_line("clickPathology");
}

/// The two ways of showing are independent, and either keeps the picker off.
void PathologyControll::allow_picking() {
    XT_TouchContorl::Instance->isacuSkin = !shows_record_ && !body_is_away();
}

// Within the body

void PathologyControll::ShowPathology(const std::string& record) {
    put_tools_down();
    TouchCtrl::instance->SetCursorActive(false);
    show_all(restUI, false);
    // A reset shows what the last record closed, but would leave it out of the layer menu.
    if (std::exchange(shows_record_, true)) reopen_closed_structures();
    XT_AllButton::Instance->ResetModel();
    allow_picking();

    try {
        patMsg = from_json_text<pathology>(record);
    } catch (const Error& failure) {
        return console_error(fmt::format("a pathology record cannot be read: {}", failure.what()));
    }
    for (const std::string& name : names_in(patMsg->close_model)) SceneModels::instance->CloseModelByName(name);
    show_structures(patMsg->hide_model, false);
    show_structures(patMsg->open_model, true);
    apply_pose_text(patMsg->camera_params);
}

void PathologyControll::ClosePathology() {
    TouchCtrl::instance->SetCursorActive(true);
    show_unless_held(restUI, MainUI, body_is_away());
    // The steps taken while the record was on view would bring it back in part: they end with it, as those before
    // it ended with the reset that began it.
    if (std::exchange(shows_record_, false) && CommandManager::instance)
        CommandManager::instance->CanOperaCommand(false);
    allow_picking();
    if (!patMsg) return;

    reopen_closed_structures();
    SceneModels& models = *SceneModels::instance;
    models.OperaModelByNameList([&](Model& hidden) { hidden.set_shown(!models.CompareHideState(hidden)); },
                                names_in(patMsg->hide_model));
    show_structures(patMsg->open_model, false);
}

void PathologyControll::reopen_closed_structures() {
    if (!patMsg) return;
    for (const std::string& name : names_in(patMsg->close_model)) SceneModels::instance->OpenModelByName(name);
}

// As a separate model

std::string PathologyControll::archive_path() {
    return PublicClass::filePath + "bl_" + PublicClass::app->app_id;
}

void PathologyControll::showModel(const std::string& name) {
    clear_stage();
    run(load_separate_model(from_json_text<msg>(name)));
}

/// Takes away the last separate model, or else the body.
void PathologyControll::clear_stage() {
    cancel_tasks();
    if (pathologyModel) pathologyModel->destroy_now();
    if (body_is_away()) return;

    put_tools_down();
    ischaifen = SceneModels::instance->Split_mode();
    SceneModels::instance->set_Split_mode(false);
    Oldcamera_Params = current_camera_pose();
    allow_picking();
    show_all(MainUI, false);
    SceneModels::closeTempParent();
}

Task<> PathologyControll::load_separate_model(msg wanted) {
    const auto model = co_await load_optional_model(archive_path(), wanted.pat_no);
    if (!model) co_return;
    apply_pose_text(wanted.camera_params);
    pathologyModel = instantiate(*model);
}

void PathologyControll::ShowMainModel() {
    if (!body_is_away()) return;
    cancel_tasks();
    if (pathologyModel) pathologyModel->destroy_now();
    return_to_kept_pose(Oldcamera_Params);
    allow_picking();
    SceneModels::instance->set_Split_mode(ischaifen);
    show_unless_held(MainUI, restUI, shows_record_);
    SceneModels::openTempParent();
}

// Keys with which the author of a content tries a model or a record

void PathologyControll::update() {
    if (!settings().development || PublicClass::appstate != App_State::Running) return;
    if (input().key_pressed(Key::S)) showModel(to_json_text(msg{.pat_no = modelName}));
    if (input().key_pressed(Key::Q)) ShowMainModel();
    if (input().key_pressed(Key::C)) store_model_pose();
    if (input().key_pressed(Key::I)) ShowPathology(str);
}

void PathologyControll::store_model_pose() const {
    open_table<binglicamera>().Update({modelName, camera_pose_text(current_camera_pose())});
}

}  // namespace tamri
