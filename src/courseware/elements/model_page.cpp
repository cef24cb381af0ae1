// ModelController: its place on the page, and what it loads.
#include "courseware/elements/model_page.hpp"

#include <filesystem>

#include "controls/input_gate.hpp"
#include "controls/picker.hpp"
#include "controls/segmented_player.hpp"
#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/json.hpp"
#include "courseware/pool.hpp"
#include "data/old_package/old_package.hpp"
#include "data/repository.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/kit.hpp"
#include "modules/labels/mask_labels.hpp"
#include "modules/labels/numbered_labels.hpp"
#include "viewer/camera_presets.hpp"
#include "viewer/modes.hpp"
#include "viewer/orbit_rig.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {

/// An entry of the map from numbered label models to the mask labels that have replaced them.
struct NewAndOldSign {
    std::string app_id_old;
    std::string app_id_new;
};
// Lists the fields for reflection. A field that is added to the struct but not here stays unknown
// to code that goes by this description.
BOOST_DESCRIBE_STRUCT(NewAndOldSign, (), (app_id_old, app_id_new))

namespace {

constexpr const char* kLabelStructure = "1";  // a `nounType`
constexpr float kNearestDistance = 0.5f;
/// In shares of the model's rectangle.
constexpr Rect kMiniMap{0, 0.017f, 0.088f, 0.17f};

PPTResourcePool& pool() {
    return *PPTResourcePool::instance;
}

/// The part of `whole` that `shares` stands for.
Rect part_of(Rect whole, Rect shares) {
    // Shares of {0.25, 0.5, 0.5, 0.5} in a whole of {100, 50, 800, 600} give {300, 350, 400, 300}.
    // A whole of size one over the screen's size turns pixels back into shares of the screen, as
    // `InitRect` does.
    const Vec2 corner = whole.min() + whole.size() * shares.min(), size = whole.size() * shares.size();
    return {corner.x, corner.y, size.x, size.y};
}

/// What the desktop programs share with each other. Where there is no such folder, the data folder stands in.
std::string shared_folder() {
    constexpr std::string_view kMark = "/AppData/";
    const std::string& data = PublicClass::filePath;
    const std::size_t at = data.find(kMark);
    // Keeps the path up to and including the mark: "D:/u/AppData/Local/x" becomes
    // "D:/u/AppData/roaming/Tamri/".
    return at == std::string::npos ? data : data.substr(0, at + kMark.size()) + "roaming/Tamri/";
}

// With null, all three canvases are hidden.
void show_only(Node* canvas) {
    for (Node* each : {pool().m_cvs.get(), pool().s_cvs.get(), pool().sign_new_cvs.get()}) {
        each->set_active(each == canvas);
    }
}

}  // namespace

bool ModelController::receive(std::string_view message, const std::any& argument) {
    if (message == "SetModelCam") {
        // A request to switch the cameras on is refused when this page has no model in view; a
        // request to switch them off passes through.
        SetModelCam(std::any_cast<bool>(argument) && on_view());
    } else if (message == "ToggleCurrentPageRecord") {
        ToggleCurrentPageRecord();
    } else if (message == "writeRecordDoc") {
        writeRecordDoc();
    } else {
        return BaseController::receive(message, argument);
    }
    return true;
}

// Needed on entering a page and after an animation panel, whose cameras take the place of the
// first two.
void ModelController::resetCamera() {
    ModelUICam = pool().ModelUiCamera;
    ModelBgCam = pool().ModelBgCamera;
    LittleMapCam = pool().LittleMapCam;
}

void ModelController::SetModelCam(bool active) {
    for (Camera* camera : {ModelUICam.get(), ModelBgCam.get(), LittleMapCam.get()}) {
        if (camera) camera->set_enabled(active);
    }
}

// A page whose model failed to load counts as ended and is never on view. For a model with
// structures, its parent has to be active as well.
bool ModelController::on_view() const {
    return !isEnd && (!has_structures_ || SceneModels::isParentActive());
}

void ModelController::InitCompent(int page) {
    pageNum = page;
    me->fileName = fmt::format("{}.rec", page);
    me->modelId = replace_all(me->modelId, ".assetbundle", "");
    ui::on_screen_shape(node(), [this](bool) {
        // The callback outlives a single visit, so it checks `isEnd`: a page that has been left
        // must not move the cameras that the current one uses.
        if (!isEnd) InitRect(copy(*me));
    });
    // Pages are built while earlier ones play, whose model must be left alone.
    if (instance && !instance->isEnd) return;
    resetCamera();
    show_only(pool().m_cvs);
    SetModelCam(false);
}

// Unlike the base version, this sets camera viewports and not the node's anchors. It needs the
// page's cameras, so `resetCamera` has to come first.
void ModelController::InitRect(ElementBaseClass geometry) {
    const Vec2 design(PPTGlobal::Set_WIDTH, PPTGlobal::Set_Height);
    if (design.x <= 0 || design.y <= 0) return;
    // The document measures y downwards, the viewport upwards. On a 1280 by 720 page, a model at
    // (128, 72) of 640 by 360 has its lower left corner at the shares 0.1 and (720 - 432) / 720 =
    // 0.4.
    const Vec2 corner = Vec2(geometry.x, design.y - (geometry.y + geometry.h)) / design;
    const Rect pixels = part_of(stage_area(), {corner.x, corner.y, geometry.w / design.x, geometry.h / design.y});
    const Rect view = part_of({0, 0, 1 / screen().size().x, 1 / screen().size().y}, pixels);
    w = pixels.size().x;
    h = pixels.size().y;

    ModelUICam->viewport = ModelBgCam->viewport = view;
    // With an animation panel the main camera fills the model's rectangle; otherwise the touch
    // control decides its part. The mini-map gets an empty rectangle for mask labels and for
    // animations.
    Camera::main()->viewport = pac ? view : XT_TouchContorl::Instance->getCamRect();
    LittleMapCam->viewport = isNewSign || pac ? Rect{} : part_of(view, kMiniMap);
    // The canvas already grows with the window, so the buttons follow the model's size in its units.
    const float scale = pool().m_cvs->first_upwards<ui::Canvas>()->scale();
    // Pixels are divided by the canvas scale: 960 pixels at a scale of 1.5 are 640 units.
    pool().initGridLayout(w / scale, h / scale);
}

void ModelController::Init() {
    BaseController::Init();
    instance = this;
    // Cleared before loading, because the loaders set these flags again according to what they
    // find.
    isEnd = isNewSign = has_structures_ = false;
    resetCamera();
    if (presenting()) Interaction::minDistance = kNearestDistance;
    // The last page's record may have left the camera askew.
    Camera::main()->field_of_view = kFieldOfView;
    Camera::main()->node().set_local_euler({0, 180, 0});

    InitRect(copy(*me));
    // Loading can fail in two ways: by an exception, which is turned into `isEnd` here, or by a
    // loader setting `isEnd` itself, as for a model that the catalogue lacks. Either way the page
    // goes on without a model, and `Do` has nothing to do.
    if (!guarded("loading a page's model", [this] { is_animation() ? loadPPTAni() : loadModel(); })) isEnd = true;
    SetModelCam(false);
    if (isEnd) return;

    if (!presenting()) RecordStart();
    // Guarded apart from the loading and with the result ignored, so a tool that cannot be reset
    // does not cost the page its model.
    guarded("resetting the model's tools", [this] { reset_tools(); });
    if (has_structures_) SceneModels::closeTempParent();
    tempRecordQueue.clear();
}

void ModelController::reset_tools() const {
    XT_TouchContorl::Instance->GiveUiValue_new(nullptr);
    XT_AllButton::Instance->ResetMultipleModel();
    PublicClass::splitmode->closeMode();
    CameraPresets::instance->Reset360();
}

// Returns an empty string if the map file is missing, if no entry matches, or if the matching
// entries name no replacement. Otherwise the first match with a replacement wins.
std::string ModelController::successor_of(const std::string& modelId) {
    const std::string path = shared_folder() + "sign/NewAndOldSign.json";
    if (!std::filesystem::exists(path)) return "";
    for (const Json& given : Json::parse(read_text_file(path))) {
        NewAndOldSign entry;
        read_json(given, entry);
        if (entry.app_id_old == modelId && !entry.app_id_new.empty()) return entry.app_id_new;
    }
    return "";
}

// Chooses the loader from the catalogue. A row of another type than label structure gets the full
// model with its menu; a label structure gets mask labels if it has a successor, and numbered
// labels if not.
void ModelController::loadModel() {
    show_only(nullptr);
    XT_TouchContorl::Instance->set_enabled(true);
    PublicClass::currentModle = ModleChoose::MainModel;
    // Both ids are set afresh on each visit, since `load_mask_labels` overwrites `modelId` with
    // the id of the successor.
    me->modelId = me->NewmodelId = std::string(me->scope());

    const auto row = open_table<GetStructList>().find(me->modelId);
    if (!row) {
        DebugLog::DebugLogInfo("the catalogue has no model " + me->modelId);
        isEnd = true;
    } else if (row->nounType != kLabelStructure) {
        show_only(pool().m_cvs);
        loadSceneModels();
    } else if (const std::string successor = successor_of(me->modelId); !successor.empty()) {
        load_mask_labels(successor);
    } else {
        load_numbered_labels(row->nounName);
    }
}

void ModelController::loadSceneModels() {
    DebugLog::DebugLogInfo(me->modelId);
    // The last page may have left its layers in the menu, or put the menu and the mini-map away.
    LittleMapCam->node().parent()->set_active(true);
    Node& layers = *pool().m_cvs->find_below("RightMenuManager");
    layers.destroy_children_now();
    layers.set_active(true);
    // The new manager does away with the last one.
    make_node("SceneModelsObj").add<SceneModels>().Init_SceneModels(me->modelId, false);
    // Set last, so that a manager that throws leaves it false and `on_view` does not ask for a
    // parent.
    has_structures_ = true;
}

void ModelController::load_mask_labels(const std::string& content_id) {
    DebugLog::DebugLogInfo("new sigin ....");
    isNewSign = true;
    LittleMapCam->viewport = {};
    // `loadSceneModels` reads this id, so it must be replaced before that call. The canvases are
    // switched after it.
    me->modelId = content_id;
    XT_TouchContorl::Instance->set_enabled(false);
    SignNewTest::tmpApp = std::make_shared<App>();
    SignNewTest::tmpApp->app_id = content_id;
    SignNewTest::tmpApp->ab_path = shared_folder() + "sign_ssp_path/SignNewJG.db";
    loadSceneModels();

    if (tmp_sign_new_cvs) tmp_sign_new_cvs->destroy_now();
    show_only(pool().sign_new_cvs);
    ChooseModel::RaycastInCanvas = tmp_sign_new_cvs = mask_labels(*pool().sign_new_cvs);
}

void ModelController::load_numbered_labels(const std::string& structure_name) {
    show_only(pool().s_cvs);
    PublicClass::currentModle = ModleChoose::SignModel;
    // The loader reads the name from the current App. The lesson's own is needed again when it is left.
    const SharedApp lesson = std::exchange(PublicClass::app, std::make_shared<App>());
    PublicClass::app->struct_name = structure_name;
    // Guarded here, although `Init` guards the whole load, because an exception that went straight
    // there would skip the line that gives the lesson its App back.
    isEnd = !guarded("loading a label model",
                     [this] { Camera::main()->node().require<ShowSignModel>().Load_ps(me->modelId, ""); });
    PublicClass::app = lesson;
}

bool ModelController::is_animation() const {
    const std::string datPath = old_package_data();
    // The order matters: the package is opened only while presenting and once its file is known to
    // exist. During playback a page therefore always takes the route of `loadModel`.
    return presenting() && std::filesystem::exists(datPath) &&
           TamriOldLitdbTools::readLiteDbNoInfo(datPath, me->modelId) == "PPTAnimation";
}

/// The panel brings cameras of its own, which stand in for the page's until it is closed.
void ModelController::loadPPTAni() {
    DebugLog::DebugLogInfo("loadPPTAni");
    show_only(nullptr);
    pac = animation_panel();
    pac->UICamera->order = ModelUICam->order;
    pac->UIBGCamera->order = ModelBgCam->order;
    // The panel's cameras have to be in place before `InitRect`, which writes the viewports
    // through these handles and looks at `pac` to choose them.
    XT_MouseFollowRotation::instance->uicam = ModelUICam = pac->UICamera;
    ModelBgCam = pac->UIBGCamera;
    InitRect(copy(*me));
    pac->initAc({old_package_data(), old_package_password(), me->modelId});
    PublicClass::currentModle = ModleChoose::AniModel;
}

void ModelController::close_animation_panel() {
    // Guarded so that the page's own cameras come back even if the panel fails to close.
    guarded("closing the animation panel", [this] { pac->DestroyPPTAniPanel(); });
    resetCamera();
    XT_MouseFollowRotation::instance->uicam = ModelUICam;
}

void ModelController::Do(float time) {
    if (isEnd) return;
    // The same tick serves both ways: while presenting it records what is done to the model,
    // otherwise it plays that back.
    presenting() ? record_pulse(time) : play(time);
}

void ModelController::GoDie(float) {
    // Comes first, while the handles may still point to the panel's cameras; closing the panel
    // puts the pool's back.
    SetModelCam(false);
    if (tmp_sign_new_cvs) {
        SignNewTest::tmpApp = nullptr;
        tmp_sign_new_cvs->destroy_now();
    }
    if (pac) close_animation_panel();
    if (SceneModels::instance) SceneModels::destoryTempParent();
    playerCommand.reset();
    // From here on ticks and changes of the window's shape are ignored, and a page built later may
    // set up the shared cameras.
    isEnd = true;
    // The label component sits on the main camera, not on this page's node, so its labels have to
    // be removed by hand.
    if (auto* labels = Camera::main()->node().get<ShowSignModel>()) labels->DestroyCurrentSign();
}

}  // namespace tamri
