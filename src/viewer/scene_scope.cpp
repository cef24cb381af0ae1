// SceneModels: which structures belong to the scene, and how they start.
#include <ranges>
#include <unordered_set>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "data/repository.hpp"
#include "engine/base/text.hpp"
#include "frame/content_kinds.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {

namespace {

// Decides which models a scene works with and brings each to its start look. A content row or
// ready lists first give the names, then a cursor walks the scope names and files each model
// found, and last come relations, hiding and the recorded start state. A synchronous start does
// all this in one call. An asynchronous one stops after the names, and the caller runs the init2
// task until it reports true, then init3. The cursor, the scope names and Models are shared by
// these steps, so a stopped registration run can be taken up again where it ended.
constexpr int kNamesPerFrame = 25;

// The names come out in the key order of DisplayNumbers, not in the order of their numbers.
SceneModels::Names names_of(const SceneModels::DisplayNumbers& numbers) {
    const auto names = numbers | std::views::keys;
    return {names.begin(), names.end()};
}

// The pathology database is chosen only if both the kind and the version test pass. With no app
// set, the version is not looked at and the main database is used.
std::string menu_database() {
    const bool pathology = PublicClass::app && is_pathology_kind(PublicClass::app->app_type);
    if (pathology && PublicTools::isNoLowerTargetVersion(PublicClass::get_version(), "3.3.0")) {
        return pathology_database(*PublicClass::app);
    }
    return kMainDatabase;
}

}  // namespace

void SceneModels::InitVariate() {
    is_multi_Mode = isSplit = false;
    camParentPos = Vec3(0);
    dis = 0;
    // The earlier manager must give its isolated models back while it still exists, so this comes
    // before its node is destroyed and before instance is replaced.
    if (instance && instance != this) {
        instance->return_isolated_to_parents();
        instance->node().destroy_now();
    }
    instance = this;
    init_scene_model_name.clear();
    scope_scene_model_name.clear();
    selection_scene_model_name.clear();
    Models.clear();
    registration_order_.clear();
    scope_scene_model_position.clear();
    init_model_cousor = 0;
    init_nounNo.clear();
}

// With isAsync the method returns once the names are known, and registering is left to the init2
// task. A content without a row ends here too, with nothing registered.
void SceneModels::Init_SceneModels(const std::string& nounNo, bool isAsync) {
    InitVariate();
    init_nounNo = nounNo;
    if (!InitData(nounNo) || isAsync) return;
    init2(false);
    InitDataByList_phase2();
}

// Here the caller supplies the lists, so init2 is allowed to skip names that have no model instead
// of stopping at the first one.
void SceneModels::Init_SceneModelsByList(const Names& initList, const std::optional<Names>& scopeList,
                                         const Names& rm_list, const std::optional<GetStructList>& tmpIe,
                                         bool isAsync) {
    InitVariate();
    InitDataByList(initList, scopeList, rm_list, tmpIe);
    if (isAsync) return;
    init2(true);
    InitDataByList_phase2();
}

bool SceneModels::InitData(const std::string& nounNo) {
    const auto rows = open_table<GetStructList>();
    const auto init_row = rows.find(nounNo);
    if (!init_row) {
        console_error("GetStructList: " + nounNo + "; null");
        return false;
    }
    // A content whose scope row is missing is its own scope.
    const GetStructList scope_row = rows.find(init_row->collection_b).value_or(*init_row);
    scope_nounNo = scope_row.nounNo;
    if (nounNo.empty()) DebugLog::DebugLogInfo("资源id解析失败 ");

    const DisplayNumbers numbers = getSubmodelDicByObj(*init_row);
    // Kept for register_next, which looks up the start display of a name here.
    ModelDisplayFormartDic = {numbers.begin(), numbers.end()};
    std::optional<Names> scope;
    // The scope list is passed only if it comes from another row. Left empty, it makes
    // InitDataByList use the content's own names for both lists.
    if (scope_nounNo != nounNo) scope = getListByObj(scope_row);
    const Names menu_ids = scope_row.rm_list.empty() ? Names() : split(scope_row.rm_list, ',');
    return InitDataByList(names_of(numbers), scope, menu_ids, init_row);
}

// The menu ids and the row are stored because the finishing steps use them after this call has
// returned. The row must be stored, and dis set to 0, before read_start_camera, which reads the
// one and may leave the other as it is.
bool SceneModels::InitDataByList(const Names& initList, const std::optional<Names>& scopeList, const Names& rm_list,
                                 const std::optional<GetStructList>& tmpIe) {
    temp_rm_list = rm_list;
    temp_tmpIe = tmpIe;
    dis = 0;
    read_start_camera();
    init_scene_model_name = initList;
    scope_scene_model_name = scopeList.value_or(initList);
    DebugLog::DebugLogInfo(fmt::format("scopeList count :{}", scope_model_numbers()));

    destoryTempParent();
    openTempParent();
    Models.clear();
    registration_order_.clear();
    SetCameraPosition(PublicClass::Transform_parent, camParentPos, camParentRot, dis);
    return true;
}

void SceneModels::read_start_camera() {
    camParentPos = camParentRot = Vec3(0);
    if (!temp_tmpIe) return;
    // Only z counts, as the camera distance: a camPos with z of -12 gives dis = -12, while x and y
    // are dropped. An empty camPos keeps the earlier dis.
    if (!temp_tmpIe->camPos.empty()) dis = PublicTools::Str2Vector3(temp_tmpIe->camPos).z;
    camParentPos = PublicTools::Str2Vector3(temp_tmpIe->camParentPos);
    camParentRot = PublicTools::Str2Vector3(temp_tmpIe->camParentRot);
}

/// Returns whether the cursor moved on.
bool SceneModels::register_next(StartLook look, bool canFail) {
    // The cursor must still be inside the scope list, so callers test all_registered first.
    const std::string& name = scope_scene_model_name[init_model_cousor];
    Model* model = find_registered(name);
    // The cursor stays on the missing name, so the next run tries the same one again. With canFail
    // the name is passed over and counts as done.
    if (!model && !canFail) return false;
    ++init_model_cousor;
    if (!model) return true;

    if (contains(name, "(Clone)")) model->node().set_name(replace_all(name, "(Clone)", ""));
    // The first model filed under a name keeps it. A second one is left as it is, but the cursor
    // has already moved, so the loop goes on.
    if (!Models.emplace(model->name(), model).second) {
        if (look == StartLook::Normal) console_error("重复：" + name);
        return true;
    }
    registration_order_.emplace_back(model);
    scope_scene_model_position[model->name()] = model->node().position();

    // The look-up uses the name as listed, including any "(Clone)". A name without a number, or a
    // start with StartLook::Normal, begins as Normal.
    const auto number = ModelDisplayFormartDic.find(name);
    const bool from_row = look == StartLook::FromRow && number != ModelDisplayFormartDic.end();
    const InitialDisplay display = from_row ? initial_display(number->second) : InitialDisplay::Normal;
    model->BecomeNormal();
    if (display == InitialDisplay::Translucent) model->BecomeTranslucent();
    // A translucent model is still shown; only Hidden switches it off.
    model->set_shown(display != InitialDisplay::Hidden);
    return true;
}

// The loop ends because each true from register_next has moved the cursor. With canFail set, it
// therefore reaches the end of the list.
bool SceneModels::init2(bool canFail) {
    while (!all_registered()) {
        if (!register_next(StartLook::Normal, canFail)) return false;
    }
    return true;
}

Task<> SceneModels::init2(std::function<void(bool)> callBack, bool canFail) {
    co_await next_frame();
    while (!all_registered()) {
        if (!register_next(StartLook::FromRow, canFail)) {
            // Only a warning: its archive is usually still on its way.
            console_warning(fmt::format("{} {}", init_model_cousor, scope_scene_model_name[init_model_cousor]));
            break;
        }
        // The test uses the cursor, not the names done in this run. From 0 with 60 names it pauses
        // after 25 and 50; a run taken up at 20 pauses after five names.
        if (init_model_cousor % kNamesPerFrame == 0) co_await next_frame();
    }
    DebugLog::DebugLogInfo(fmt::format("init_model_cousor {} -- scope_scene_model_name.Count:{}", init_model_cousor,
                                       scope_model_numbers()));
    // False tells the caller that another run is needed, which goes on from the cursor.
    callBack(all_registered());
}

// Needs the models registered, because relations and hiding look them up. InitModelState comes
// last so that it records what is hidden by then.
void SceneModels::InitDataByList_phase2() {
    DebugLog::DebugLogInfo("关联模型 ");
    rebuild_relations();
    InitSceneModelByNo(temp_rm_list, {});
    hide_all_but_init_list();
    SetCameraPosition(PublicClass::Transform_parent, camParentPos, dis);
    InitModelState();
}

Task<> SceneModels::init3(std::string /*nounNo*/, std::function<void()> clallBack) {
    rebuild_relations();
    co_await next_frame();
    // A content that is its own scope has the same names in both lists, so there is nothing to
    // hide. Init_SceneModelsByList leaves init_nounNo empty, and its lists may differ.
    if (scope_nounNo != init_nounNo || init_nounNo.empty()) hide_all_but_init_list();
    co_await next_frame();
    // A repeated init3 on the same object keeps the camera and the recorded start state.
    if (!isInit3Down) {
        SetCameraPosition(PublicClass::Transform_parent, camParentPos, camParentRot, dis);
        InitModelState();
    }
    InitSceneModelByNo(temp_rm_list, {});
    isInit3Down = true;
    clallBack();
}

void SceneModels::rebuild_relations() {
    // InitRelation returns at once while a value is present, so without this reset the old
    // relations would stay.
    modelToRelation.reset();
    guarded("reading the relations", [this] { InitRelation(); });
    DebugLog::DebugLogInfo(fmt::format("当前场景模型长度 {}", init_scene_model_name.size()));
}

void SceneModels::hide_all_but_init_list() {
    // The views point into init_scene_model_name, which must not change during the loop.
    const std::unordered_set<std::string_view> shown(init_scene_model_name.begin(), init_scene_model_name.end());
    for (const std::string& name : scope_scene_model_name) {
        if (shown.contains(name)) continue;
        if (!hidemodel(name, false)) console_line(name + "数据表缺失，或 公共库不存在 ");
    }
}

// Rows with the same hide_id form a group, and a name gets the members of each group it is in,
// itself included. With A and B in group 1 and A and C in group 2, all registered, A gets A, B, A,
// C. Unregistered names are not members.
void SceneModels::InitRelation() {
    if (modelToRelation) return;
    const auto rows = read_table<ModelRelationModel>();
    std::unordered_map<std::string, std::vector<Handle<Model>>> groups;
    for (const auto& row : rows) {
        if (Model* member = GetModel(row.name)) groups[row.hide_id].emplace_back(member);
    }
    modelToRelation.emplace();
    for (const auto& row : rows) {
        std::ranges::copy(groups[row.hide_id], std::back_inserter((*modelToRelation)[row.name]));
    }
}

// The callback runs even if there are no menu ids or nobody is connected to layers_named.
void SceneModels::InitSceneModelByNo(const Names& rmids, const std::function<void()>& callback) {
    if (!rmids.empty() && !layers_named.empty()) layers_named(*this, rmids, menu_database());
    if (callback) callback();
}

// True means the model was hidden at the start. CompareHideState answers false for a model that
// was not recorded.
void SceneModels::InitModelState() {
    InitState.clear();
    for (const Model* model : Get_init_models()) InitState.emplace(model->name(), !model->node().active());
}

bool SceneModels::CompareHideState(const Model& m) const {
    const auto found = InitState.find(m.name());
    return found != InitState.end() && found->second;
}

// Follows the order of the init list and leaves out names without a registered model.
std::vector<Model*> SceneModels::Get_init_models() const {
    std::vector<Model*> models;
    for (const std::string& name : init_scene_model_name) {
        if (Model* model = GetModel(name)) models.push_back(model);
    }
    return models;
}

std::vector<Model*> SceneModels::Get_scope_models() const {
    return living(registration_order_);
}

// Finds only models already filed in Models, so during registration the names beyond the cursor
// give null.
Model* SceneModels::GetModel(const std::string& name) const {
    const auto found = Models.find(name);
    return found == Models.end() ? nullptr : found->second.get();
}

const ModelInfo* SceneModels::GetModelInfo(const Node& g) {
    return g.get<Model>() ? PublicClass::info_of(g.name()) : nullptr;
}

// No value means the row is missing, unlike a row that lists nothing. getListByNo turns both into
// an empty list.
std::optional<SceneModels::DisplayNumbers> SceneModels::getSubmodelDic(const std::string& nouNo) {
    if (const auto row = open_table<GetStructList>().find(nouNo)) return getSubmodelDicByObj(*row);
    DebugLog::DebugLogInfo(nouNo + "; null");
    return std::nullopt;
}

SceneModels::Names SceneModels::getListByNo(const std::string& no) {
    return names_of(getSubmodelDic(no).value_or(DisplayNumbers()));
}

SceneModels::DisplayNumbers SceneModels::getSubmodelDicByObj(const GetStructList& gsl) {
    return read_submodel_list(gsl.submodelList);
}

SceneModels::Names SceneModels::getListByObj(const GetStructList& gsl) {
    return names_of(getSubmodelDicByObj(gsl));
}

}  // namespace tamri
