// ChooseModel: loading the archives that a scene lacks, and evicting those that it does not need.
#include <algorithm>
#include <deque>

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "data/files.hpp"
#include "engine/base/text.hpp"
#include "frame/data_manager.hpp"
#include "viewer/loading_display.hpp"
#include "viewer/registry.hpp"
#include "viewer/scene_models.hpp"
#include "viewer/scene_start.hpp"

namespace tamri {

namespace {

constexpr const char* kArchiveSuffix = ".assetbundle";
/// So many are read side by side, unless memory is short. They still join the scene one by one, in their order.
constexpr int kArchivesReadAtOnce = 4;

/// The archives that hold `structures`, without their suffix, in the order in which they are first needed.
std::vector<std::string> archives_of(const SceneModels::Names& structures) {
    // Structures held in archives b, a and b give the list b, a; a name that no archive lists is
    // logged and skipped.
    std::vector<std::string> archives;
    for (const std::string& name : structures) {
        const auto archive = PublicClass::Model_AB_dic.find(name);
        if (archive == PublicClass::Model_AB_dic.end()) {
            DebugLog::DebugLogInfo("the model not founded in ab !!!!!!!!!!!!!!!" + name);
        } else if (std::ranges::count(archives, archive->second) == 0) {
            archives.push_back(archive->second);
        }
    }
    return archives;
}

/// A low-resolution variant stands for its archive.
bool is_loaded(const std::string& file_name) {
    return std::ranges::any_of(PublicClass::Asset_loaded_list, [&](const Download_Tamri_info& loaded) {
        return PublicTools::isTargetInSourceList(loaded.name, file_name, ',');
    });
}

/// Destroys the loaded archives that `goes` picks by their place, the newest first.
void evict(const std::function<bool(int place)>& goes) {
    auto& loaded = PublicClass::Asset_loaded_list;
    const std::size_t before = loaded.size();
    // From the back, so that erasing one leaves the places still to be visited unchanged.
    for (int place = static_cast<int>(before) - 1; place >= 0; --place) {
        if (!goes(place)) continue;
        DebugLog::DebugLogInfo("POOL Destroy::" + loaded[place].name);
        // The archive must be gone by the time rebuild_registry runs, as that keeps whatever
        // structures are still living.
        guarded("evicting an archive", [&] { loaded[place].instance->destroy_now(); });
        loaded.erase(loaded.begin() + place);
    }
    if (loaded.size() != before) rebuild_registry();
}

void register_hidden(Node& archive) {
    const auto models = archive.all_in_tree<Model>(Inactive::Include);
    DebugLog::DebugLogInfo(fmt::format("{}  模型长度  {}", models.size(), archive.name()));
    register_models(models);
    // Repeats too: no operation could hide them later.
    for (Model* model : models) model->BecomeHide();
}

}  // namespace

void ChooseModel::StartAssetLoad() {
    load_stage(true);
}

void ChooseModel::LoadSecond(std::function<void()> callback) {
    if (isSecondDone) {
        if (callback) callback();
        return;
    }
    run([this, callback = std::move(callback)]() -> Task<> {
        co_await until([] { return PublicClass::appstate == App_State::Running; });  // one stage at a time
        secondCallback = callback;
        // Registration starts again at the first name of the scope, as structures that the first
        // stage lacked may be found after this one.
        temp->init_model_cousor = 0;
        load_stage(false);
    });
    // Set when the second stage is asked for, not when it has loaded; a later call runs its
    // callback at once.
    isSecondDone = true;
}

void ChooseModel::load_stage(bool isFirst) {
    PublicClass::appstate = App_State::Init_2;
    load_count = 0;
    cacaulte_load_list(isFirst);
    // With nothing to load, the stage counts as done here, since load_archives will not run to set
    // the flag and the progress.
    hasNewModelLoaded = load_list.empty();
    AsyncLoadModel::instance->show_progress(load_list.empty() ? 1 : 0);
    if (!load_list.empty()) run(load_archives());
}

void ChooseModel::cacaulte_load_list(bool isFirst) {
    std::string loaded_names;
    for (const Download_Tamri_info& loaded : PublicClass::Asset_loaded_list) loaded_names += loaded.name;
    DebugLog::DebugLogInfo("loaded ablist---:" + loaded_names);

    // Covers the whole scope and not just this stage, so the eviction below spares what the other
    // stage needs.
    const auto needed = archives_of(temp->scope_scene_model_name);
    load_list.clear();
    for (const std::string& archive : needed) {
        const Download_Tamri_info entry{.name = archive + kArchiveSuffix, .type = "AB"};
        // Only content of the kind acu is split in two stages; for others either stage takes
        // whatever is not loaded yet.
        const bool in_this_stage = !PublicClass::kind_is("acu") || IsFirst(entry) == isFirst;
        if (in_this_stage && !is_loaded(entry.name)) load_list.push_back(entry);
    }

    // Archives about to be read count too: if MAX_Ab_num were 10, 7 loaded and 3 to load would
    // reach it. Then all that the scene does not need goes, before the reading begins, and not
    // just enough to get below the limit.
    const auto total = std::ssize(load_list) + std::ssize(PublicClass::Asset_loaded_list);
    if (PublicClass::Quality != Run_Quality::POOL || total < PublicClass::MAX_Ab_num) return;
    evict([needed_names = join(needed, ",")](int place) {
        const std::string name = Tamri_DirFiles::remove_name_suffix(PublicClass::Asset_loaded_list[place].name);
        return !PublicTools::isTargetInSourceList(name, needed_names, ',');
    });
}

void ChooseModel::UnloadAbAssets() {
    evict([](int place) { return place >= PublicClass::MAX_Ab_num; });
}

// An archive missing from StructInfoList gives false, and so falls to the second stage.
bool ChooseModel::IsFirst(const Download_Tamri_info& item) {
    return std::ranges::any_of(DataManager::StructInfoList, [&](const Download_Tamri_info& listed) {
        return listed.name == item.name && listed.load_type.empty();
    });
}

Task<> ChooseModel::load_archives() {
    const int at_once = PublicClass::Quality == Run_Quality::POOL ? 1 : kArchivesReadAtOnce;
    std::deque<Task<Node*>> begun;
    while (load_count < std::ssize(load_list)) {
        // The front of begun is the entry at load_count, so the next to begin is at load_count +
        // begun.size(): with 1 done and 3 under way, entry 4. This relies on load_list staying the
        // same until the loop ends.
        while (std::ssize(begun) < at_once && load_count + begun.size() < load_list.size()) {
            begun.push_back(load_archive_into_root(load_list[load_count + begun.size()]));
        }
        Node* archive = co_await begun.front();
        begun.pop_front();
        if (archive) register_hidden(*archive);
        archive_failed_ |= !archive;
        DebugLog::DebugLogInfo("加载模型完毕");
        hasNewModelLoaded = true;
        // A failed archive counts as well, so the progress still reaches 1 and the loop ends.
        ++load_count;
        AsyncLoadModel::instance->show_progress(static_cast<float>(load_count) / static_cast<float>(load_list.size()));
    }
    DebugLog::DebugLogInfo("加载完毕");
}

}  // namespace tamri
