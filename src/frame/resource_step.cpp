/*
 * Runs the resource step of the start-up as a state machine: update() reads the shared status and
 * does the work of that state. The catalogue is compared with the list in "download.dat", and what
 * differs goes into a queue that the http callbacks work off one entry at a time. Update packages
 * wait in a second list until a coroutine has merged them in order. The list on disk is written
 * after the last download and again after each merged package, so it never claims an update that
 * is still open. The run ends with one signal that carries the catalogue.
 */
#include "frame/resource_step.hpp"

#include <algorithm>
#include <filesystem>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/language.hpp"
#include "data/database.hpp"
#include "data/files.hpp"
#include "data/table_merge.hpp"
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/data_manager.hpp"
#include "frame/leaving.hpp"
#include "frame/signals.hpp"
#include "frame/update_package.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using enum DataIntState;
using Resource = Download_Tamri_info;

// A reference, so an assignment here changes the shared status itself.
DataIntState& state = PublicClass::DataManagerStatus;

std::string dd_config_path() {
    return PublicClass::filePath + "download.dat";
}

// Only the resource's side is lowered, so `type` has to be given in lower case.
bool has_type(const Resource& resource, std::string_view type) {
    return to_lower(resource.type) == type;
}

/// New scripts wait here until they are complete.
std::string script_staging() {
    // The closing slash is needed, because target_of() appends the name directly.
    return PublicClass::tempPath + "lua/";
}

// DownSwitch() downloads to this path and install() and update_process() look for the file there
// again, so it must depend on nothing but the resource. Types without a line of their own,
// "update" among them, go to filePath.
std::string target_of(const Resource& resource) {
    if (has_type(resource, "anim_ab")) return PublicClass::Anim_TimelinePath + resource.name;
    if (has_type(resource, "db")) return PublicClass::tamri_db_path + resource.name;
    if (has_type(resource, "lua")) return script_staging() + resource.name;
    return PublicClass::filePath + resource.name;
}

/// Finishes what the download job has put in place.
void install(const Resource& resource) {
    if (has_type(resource, "lua")) {
        // The old scripts go only now that the new ones are complete, so a failed download leaves
        // them in place.
        Tamri_DirFiles::ClearFolder(PublicClass::xluaPath);
        fs::copy(script_staging(), PublicClass::filePath,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove_all(script_staging());
    } else if (has_type(resource, "update") && to_lower(resource.name).ends_with(".zip")) {
        // The job has unpacked it, and so filled the update folder, which the next package would fill again.
        // That folder takes the package's place until it is merged.
        fs::create_directories(PublicClass::UpdatePath);
        // A folder cannot be renamed onto an existing file, so the zip has to go first. For a path
        // that ends in a slash, parent_path() merely drops the slash.
        fs::remove_all(target_of(resource));
        fs::rename(fs::path(PublicClass::UpdatePath).parent_path(), target_of(resource));
    }
}

// Lets both variants of a name count as one resource: "s_arm" and "arm" both give "arm". The mark
// is dropped wherever it stands in the name.
std::string without_variant_mark(const std::string& name) {
    return replace_all(name, "s_", "");
}

// With 2 of 4 done and the next one half through, this gives (2 + 0.5) / 4 = 0.625. `all` must not
// be 0; the callers get here only with something left to do.
float share(std::size_t done, float of_next, std::size_t all) {
    return (static_cast<float>(done) + of_next) / static_cast<float>(all);
}

}  // namespace

void LinkStart::update() {
    switch (state) {
        // Stops the transfer and the tasks of the former round, which would otherwise go on
        // changing the state. The state itself is left alone, so this repeats until it moves on.
        case FetchDb:  // also when the host makes the start-up begin again
            http.Close();
            cancel_tasks();
            break;
        case FetchingDb:
            if (PublicClass::data_list_count >= PublicClass::tableCount) {
                state = GoABdownload;
            } else {
                show_progress(share(PublicClass::data_list_count, 0, PublicClass::tableCount));
            }
            break;
        case GoABdownload:
            Vorn_Tools::CanculateLoadTime();
            DebugLog::DebugLogInfo("数据加载完成==============================================");
            // A comparison that throws does not block the start: it goes straight to the
            // hand-over.
            if (!guarded("comparing the resources", [this] { AnalysisResourceList(); })) state = GoNextScence;
            break;
        case Downloading:
            show_progress(share(ndr, http.progress(), Ready_Download_list.size()));
            break;
        case Update:
            // Runs once, since DataUpdating() sets Updating at once, a state that has no case
            // here.
            DataUpdating();
            break;
        case HotFix:  // scripts are stored and never run
            state = GoNextScence;
            break;
        case GoNextScence:
            hand_over();
            break;
        default:
            break;
    }
}

// Leaves one of three states: GoNextScence when offline, HotFix when there is nothing to download,
// otherwise Downloading. The catalogue is read before the offline exit because hand_over() passes
// it on in any case.
void LinkStart::AnalysisResourceList() {
    const auto local = load_download_list_from_file(dd_config_path());
    DebugLog::DebugLogInfo(fmt::format("{}{}", dd_config_path(), local.size()));
    for (const Resource& resource : local) DebugLog::DebugLogInfo(resource.name + resource.version);
    Download_list = DataManager::GetStructInfo(PublicClass::platform);
    if (!PublicClass::online_mode) {
        state = GoNextScence;
        return;
    }

    DebugLog::DebugLogInfo(fmt::format("数据长度...{}", Download_list.size()));
    mark_needed(local);
    // A copy, since the whole catalogue is still needed by save_installed() and hand_over().
    Ready_Download_list = Download_list;
    std::erase_if(Ready_Download_list, [](const Resource& resource) { return !resource.isNeedDownload; });
    DebugLog::DebugLogInfo(fmt::format("生成下载列表长度 {}", Ready_Download_list.size()));
    // With downloads switched off nothing is saved either, so a later start still finds the same
    // differences.
    if (!MainConfig::isDownloadModel) Ready_Download_list.clear();

    state = Ready_Download_list.empty() ? HotFix : Downloading;
    // The state has to be Downloading already, because Download() and Download_error() ignore
    // calls in any other.
    if (state == Downloading) DownloadNow();
}

// Versions are compared as text and only for equality: held "3" against offered "4" is needed, and
// so is "4" against "3". If two local entries share a name, the first one counts.
void LinkStart::mark_needed(const std::vector<Resource>& local) {
    std::unordered_map<std::string, const Resource*> by_name;
    for (const Resource& resource : local) by_name.try_emplace(without_variant_mark(resource.name), &resource);
    for (Resource& offered : Download_list) {
        // A name that is not held yields a null pointer here. The others point into `local`, which
        // must outlive the map.
        const Resource* held = by_name[without_variant_mark(offered.name)];
        if (held) console_line(join({held->name, offered.name, held->version, offered.version}, "--"));
        offered.isNeedDownload = !held || held->version != offered.version;
    }
}

void LinkStart::DownloadNow() {
    show_title({"正在下载模型...", "Downloading models..."});
    ndr = 0;
    download_trys = 0;
    update_list.clear();
    DebugLog::DebugLogInfo("开始下载！");
    DownSwitch();
}

// Starts the transfer of entry `ndr`, be it the first, the next or a repeat, so `ndr` must be
// below the queue's size. If the transfer cannot even be started, there is no further try.
void LinkStart::DownSwitch() {
    const Resource& resource = Ready_Download_list[ndr];
    const std::string target = target_of(resource);
    if (has_type(resource, "anim_ab")) PublicClass::Anim_ABPath = target;
    console_line("当前下载资源：" + resource.name + " 路径：" + resource.url + "version " + resource.version);
    const auto failed = [this](const std::exception& error) { Download_error(error); };
    if (!http.DownLoad(resource.url, target, [this] { Download(); }, failed)) give_up();
}

// Called when a transfer is complete. A late call, after giving up or a new beginning, is dropped
// by the state check. A failed install counts like a failed download and uses up the same tries.
void LinkStart::Download() {
    if (state != Downloading) return;
    const Resource& resource = Ready_Download_list[ndr];
    try {
        install(resource);
    } catch (const std::exception& error) {
        return Download_error(error);
    }
    if (has_type(resource, "update")) update_list.push_back(resource);
    download_trys = 0;
    // With 3 entries, `ndr` going to 1 and 2 starts the next transfer, and going to 3 ends the
    // queue. Only then is the list saved, so a start that breaks off midway downloads all of them
    // again.
    if (++ndr < Ready_Download_list.size()) return DownSwitch();
    state = Update;
    save_installed();
}

void LinkStart::Download_error(const std::exception& error) {
    if (state != Downloading) return;
    DebugLog::DebugLogInfo(error.what());
    // The count is compared before it is raised: with a limit of 3, the values 0, 1 and 2 allow a
    // repeat, which makes 4 attempts in all.
    download_trys++ < PublicClass::MaxTryDownloadNums ? DownSwitch() : give_up();
}

void LinkStart::give_up() {
    // Set first, so that callbacks still under way find another state and do nothing.
    state = Null;
    Vorn_Tools::ui_return_to_platform();
    os::request_quit();
}

void LinkStart::CannelDownload() {
    console_line("-------------------------cancel_download");
    http.Close();
    os::request_quit();
}

void LinkStart::DataUpdating() {
    show_title(language().Text_tipTwo);
    state = Updating;
    run(update_process());
}

Task<> LinkStart::update_process() {
    // A copy, because update_list shrinks during the loop while `index` keeps counting.
    const std::vector<Resource> packages = update_list;
    for (std::size_t index = 0; index < packages.size(); ++index) {
        const auto progress = [&](float done) { show_progress(share(index, done, packages.size())); };
        // Updates build on each other, so those after a failed one wait with it for the next start.
        if (!co_await merge_update_package(target_of(packages[index]), progress)) break;
        // The front entry is the package just merged, since the loop keeps the order and stops at
        // the first failure. If the second of 3 fails, the second and third stay on the list and
        // so off the disk.
        update_list.erase(update_list.begin());
        save_installed();
    }
    state = HotFix;
}

/// An update that is not merged stays off the list, so that the next start fetches it again.
void LinkStart::save_installed() const {
    // Takes the whole catalogue as installed, which holds only once the queue is done.
    std::vector<Resource> installed = Download_list;
    std::erase_if(installed, [this](const Resource& resource) {
        return std::ranges::count(update_list, resource.name, &Resource::name) > 0;
    });
    save_download_list_to_file(dd_config_path(), installed);
}

void LinkStart::hand_over() {
    state = Null;
    // The state machine may run again, but the signal goes out only once for each LinkStart.
    if (std::exchange(handed_over_, true)) return;
    guarded("reading which archive holds which model", [] { PublicTools::Model_AB_dic_update(kMainDatabase); });
    frame_signals().resources_ready(Download_list);
}

void LinkStart::show_title(ui::Phrase title) {
    // Without a panel the step works the same, just unseen.
    if (showProgress) showProgress->Set_Progress(std::move(title));
}

void LinkStart::show_progress(float value) {
    if (showProgress) showProgress->current_progress = value;
}

void LinkStart::GetScreenResolution() {
    console_line(fmt::format("分辨率：{} : {}", screen().width(), screen().height()));
}

// An empty result makes mark_needed() mark the entire catalogue for download.
std::vector<Resource> LinkStart::load_download_list_from_file(const std::string& path) {
    std::vector<Resource> list;
    try {
        for (const auto& stored : Tamri_DirFiles::Bytes2Object<std::vector<Download_info>>(read_file(path))) {
            list.push_back({.name = stored.name,
                            .url = stored.url,
                            .version = stored.version,
                            .type = stored.type,
                            .isNeedDownload = stored.isNeedDownload});
        }
    } catch (const Error& failure) {
        console_line(failure.what());
    }
    return list;
}

bool LinkStart::save_download_list_to_file(const std::string& path, const std::vector<Resource>& list) {
    console_line(fmt::format("本地资源列表 {}", list.size()));
    std::vector<Download_info> stored;
    stored.reserve(list.size());
    for (const Resource& each : list)
        stored.push_back({each.name, each.url, each.version, each.type, each.isNeedDownload});
    return guarded("save_download_list_to_file", [&] { write_file(path, Tamri_DirFiles::Object2Bytes(stored)); });
}

void GetNextScene::awake() {
    DebugLog::DebugLogInfo("empty scene awake");
    scenes().load(NextSceneName);
}

void GetNextScene::start() {
    DebugLog::DebugLogInfo("empty scene start");
}

}  // namespace tamri
