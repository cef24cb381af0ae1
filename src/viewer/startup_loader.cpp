/*
 * Loads the first model archives, registers the structures that they bring, and then switches the
 * scene. load_assets_A notes the archives of the list and hands the first few to a coroutine,
 * which loads them one after the other. A lesson package may be unpacked meanwhile, and its
 * listener reports through ManagerModelUnzipCall. Both paths end in go_on_when_ready, which acts
 * only when both flags are set, so either may finish first. The roots made in `awake` must exist
 * before an archive is loaded.
 */
#include "viewer/startup_loader.hpp"

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/language.hpp"
#include "core/loading_panel.hpp"
#include "core/scene_tools.hpp"
#include "core/settings.hpp"
#include "data/database.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/leaving.hpp"
#include "viewer/registry.hpp"

namespace tamri {

sigc::signal<void(const std::string&)> ManageModel::lesson_package_given;

namespace {

const PerRun kSignals{[] { ManageModel::lesson_package_given.clear(); }};

// Inactive nodes are searched too, because load_archives switches "ModelParent" off: a search of
// the active ones would miss it and make a second root.
Node& persistent_root(const std::string& name) {
    Node* root = find_node(name, Inactive::Include);
    if (!root) root = &make_node(name);
    root->make_persistent();
    return *root;
}

}  // namespace

void ManageModel::awake() {
    Instance = this;
    progress = Vorn_Tools::Get_scene_instance<ShowProgress>("LoadingCanvas");
    create_roots();
}

void ManageModel::create_roots() {
    PublicClass::Transform_parent = persistent_root("ModelParent");
    PublicClass::Transform_temp = persistent_root("ModelParent_temp");
}

void ManageModel::load_assets_A(const std::vector<Download_Tamri_info>& targetList) {
    std::vector<Download_Tamri_info> load_list;
    for (const Download_Tamri_info& entry : targetList) {
        // An entry without a type counts as an archive, and "ab" as well as "AB"; other types
        // enter neither list.
        if (!entry.type.empty() && to_upper(entry.type) != "AB") continue;
        PublicClass::total_load_list.push_back(entry);
        // With a limit of 3 and five archives, five go into the total list and three are loaded
        // here.
        if (std::ssize(load_list) < PublicClass::int_load_AB_nums) load_list.push_back(entry);
    }
    Vorn_Tools::StarTime("获取远程数据计时-------");
    if (progress) progress->Set_Progress(language().Text_tipThree);
    DebugLog::DebugLogInfo(fmt::format("--------------------加载模型长度：{}", load_list.size()));
    // Has to come before the coroutine starts, so that `isUnzipDown` is already false when the
    // archives are in.
    if (PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer || PPTGlobal::PPTEnv == PPTEnvironment::LumeoPlayer) {
        look_for_lesson_package();
    }
    run(load_archives(std::move(load_list)));
}

std::optional<std::string> ManageModel::package_argument() {
    for (const std::string& argument : settings().arguments) {
        if (contains(argument, ".vsl") || contains(argument, ".VSL")) return argument;
    }
    return std::nullopt;
}

void ManageModel::look_for_lesson_package() {
    for (const std::string& argument : settings().arguments) DebugLog::DebugLogInfo("GetCommandLineArgs::" + argument);
    const auto package = package_argument();
    // Without a listener nobody would report the end of the unpacking, so the flag stays true and
    // the scene switch does not wait.
    if (!package || lesson_package_given.empty()) return;
    // Cleared before the signal, since a listener may report the end while it is still being
    // called.
    isUnzipDown = false;
    lesson_package_given(*package);
}

Task<> ManageModel::load_archives(std::vector<Download_Tamri_info> load_list) {
    PublicClass::Transform_parent->set_active(false);
    for (std::size_t count = 0; count < load_list.size(); ++count) {
        co_await load_archive_into_root(load_list[count]);
        console_line(fmt::format("{} ---------- count", load_list.size()));
        // After the second of four archives the bar stands at 0.5.
        if (progress) progress->current_progress = static_cast<float>(count + 1) / static_cast<float>(load_list.size());
    }
    // A failure here does not keep the structures from being registered or the scene from being
    // switched.
    guarded("reading the structures' texts", ReadModelInfo);
    ReadModel(*PublicClass::Transform_parent);
    isLoadAbDown = true;
    go_on_when_ready();
}

void ManageModel::ManagerModelUnzipCall(float pg) {
    // Only exactly 1 ends the wait; smaller values just move the bar, and only once the archives
    // no longer use it.
    if (pg == 1) isUnzipDown = true;
    if (isLoadAbDown && progress) {
        progress->Title->set_text({"资源解析中......", "Unpacking the lesson..."});
        progress->current_progress = pg;
    }
    go_on_when_ready();
}

void ManageModel::go_on_when_ready() {
    if (!isLoadAbDown || !isUnzipDown) return;
    // Cleared so that a further report of 1 does not load the scene a second time.
    isLoadAbDown = false;
    scenes().load(dispatcher_scene());
}

void ManageModel::ReadModelInfo() {
    DebugLog::DebugLogInfo("--------------------ReadModelInfo");
    register_model_texts(kMainDatabase, true);
}

void ManageModel::UpdateModelInfo(const std::string& db_name) {
    register_model_texts(db_name, false);
}

void ManageModel::ReadModel(Node& parent) {
    const auto models = parent.all_in_tree<Model>(Inactive::Include);
    DebugLog::DebugLogInfo(fmt::format("{}  总模型长度", models.size()));
    register_models(models);
}

void ManageModel::Destory_Transform_temp_child() {
    Node& root = *PublicClass::Transform_temp;
    DebugLog::DebugLogInfo(fmt::format(" sub model count {}", root.child_count()));
    root.destroy_children_now();
}

}  // namespace tamri
