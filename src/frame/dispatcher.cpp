/*
 * Takes a content record from the platform through loading to its scene. Get_app checks the
 * record, stops earlier work and starts the resource check; from then on update drives the steps
 * by OperaStatus, and tasks move that status on when they finish. AssetLoad picks the archives,
 * AssetLoading awaits them, Apprun asks for the scene and LoadScene shows its progress. stop_work
 * is the common way back to rest, and runs before new content, on cancelling and on failure. The
 * loaded archives and the current content live in PublicClass, which outlasts a single load.
 */
#include "frame/dispatcher.hpp"

#include <filesystem>

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/language.hpp"
#include "data/files.hpp"
#include "data/safe_path.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/archive_loading.hpp"
#include "frame/desktop/launcher_link.hpp"
#include "frame/leaving.hpp"
#include "frame/signals.hpp"

namespace tamri {

AppOperState AppOpera::OperaStatus = AppOperState::Init;
std::optional<AppOpera::MyClass> AppOpera::myClass;
std::string AppOpera::model_path, AppOpera::sign_path, AppOpera::sign_ssp_path;
std::string AppOpera::acu_path, AppOpera::QA_path, AppOpera::game_path;

namespace {

using enum AppOperState;
using Entry = Download_Tamri_info;

const PerRun kState{AppOpera::OperaStatus,   AppOpera::myClass,  AppOpera::model_path, AppOpera::sign_path,
                    AppOpera::sign_ssp_path, AppOpera::acu_path, AppOpera::QA_path,    AppOpera::game_path};

constexpr std::string_view kLessonScene = "LumeoPlayer";
const ui::Phrase kCannotOpen{"无法打开此内容", "This content cannot be opened"};

std::string archive_name(const Entry& entry) {
    return Tamri_DirFiles::remove_name_suffix(entry.name);
}

/// The common archive of that name, or else the first whose name contains it; null if there is none.
Entry* find_common_archive(const std::string& name) {
    auto& common = PublicClass::total_load_list;
    // An exact match on the name without its suffix goes first. Otherwise "arm" could pick
    // "forearm.assetbundle" merely because it stands earlier in the list.
    auto found = std::ranges::find(common, name, archive_name);
    if (found == common.end()) {
        found = std::ranges::find_if(common, [&](const Entry& entry) { return contains(entry.name, name); });
    }
    return found == common.end() ? nullptr : &*found;
}

/// Those of the common archives that `ab_list` names, or all for a blank list, unless they are loaded.
std::vector<Entry> missing_archives(const std::string& ab_list) {
    std::vector<Entry> missing;
    const auto add = [&](Entry& entry) {
        // Checking `missing` as well keeps an archive from being loaded twice when two pieces of
        // the list lead to it.
        const auto is_in = [&](const auto& list) { return std::ranges::count(list, entry.name, &Entry::name) > 0; };
        if (is_in(PublicClass::Asset_loaded_list) || is_in(missing)) return;
        // `entry` refers to the common list's own record, so the type is set there too, before the
        // copy is made.
        entry.type = "AB";
        missing.push_back(entry);
    };
    if (trim(ab_list).empty()) std::ranges::for_each(PublicClass::total_load_list, add);
    for (const std::string& piece : split(ab_list, ',')) {
        const std::string name = trim(piece);
        // Tested before the search: if a loaded archive is absent from the common list, the search
        // could fall back to another whose name contains this one.
        if (name.empty() || std::ranges::count(PublicClass::Asset_loaded_list, name, archive_name) > 0) continue;
        if (Entry* entry = find_common_archive(name)) add(*entry);
    }
    return missing;
}

/// Relative to the data folder. Older packages have none of their own, and rely on that of version 5.
std::string acupoint_archive(const std::string& version) {
    const auto of_version = [](std::string_view v) {
        return fmt::format("acu_path/SignAcu_{}/acupoint.assetbundle", v);
    };
    // Version "7" gives "acu_path/SignAcu_7/acupoint.assetbundle" if that file exists, and the
    // path with SignAcu_5 if not. The fallback itself is not tested here; its absence shows up as
    // a failed load.
    return of_version(std::filesystem::exists(PublicClass::filePath + of_version(version)) ? version : "5");
}

Task<std::shared_ptr<const NodeTemplate>> read_model(const Entry& entry) {
    // The type chooses the source: "AB" is a stored model in the data folder, "DEMO" is read from
    // the model folder, and others, such as "TEMP", from the data folder.
    if (entry.type == "AB") return load_stored_model(PublicClass::filePath + entry.name, archive_name(entry));
    const std::string& folder = entry.type == "DEMO" ? PublicClass::ModelPath : PublicClass::filePath;
    return load_model(folder + entry.name, Tamri_DirFiles::get_file_name_from_full_path(archive_name(entry)));
}

/// Puts the entry's model under its root, which is left hidden. It takes one step, so that a cancelled load leaves no
/// archive half registered.
void place_model(Entry entry) {
    const bool temporary = entry.type == "TEMP";
    Node& root = temporary ? *PublicClass::Transform_temp : *PublicClass::Transform_parent;
    // A demo is loaded anew each time, and its author wants to see the new one.
    if (Node* earlier = root.find(entry.source->name); earlier && entry.type == "DEMO") {
        earlier->destroy_now();
        AppOpera::ReadModelAgain();
    }
    Node& instance = instantiate(*entry.source);
    console_line("name :" + entry.name + " type: " + entry.type);
    if (temporary) {
        console_line("---------- temp model 管理器");
    } else {
        frame_signals().archive_loaded(instance);
    }
    // Guarded on its own, so that a failure in listing does not turn a placed demo into a failed
    // load.
    if (entry.type == "DEMO") guarded("listing a demo's structures", [&] { frame_signals().demo_loaded(instance); });
    instance.set_parent(&root);
    root.set_active(false);
    entry.instance = instance;
    // Only common archives are recorded as loaded, and only after everything above has succeeded.
    // Demos and temporary models are therefore read again each time.
    if (entry.type == "AB") PublicClass::Asset_loaded_list.push_back(std::move(entry));
}

/// Whether it was loaded. A failure is logged.
Task<bool> load_archive(Entry entry) {
    try {
        entry.source = co_await read_model(entry);
        // Passes a copy, because the handler below still needs the entry's name.
        place_model(entry);
        co_return true;
    } catch (const std::exception& failure) {
        console_line(failure.what());
        tamri_log::tamri_write_log("assetbundle load error in :" + archive_name(entry));
        tamri_log::tamri_write_log(std::string("error message:") + failure.what());
    }
    co_return false;
}

}  // namespace

void AppOpera::prepare_folders() {
    const std::pair<std::string*, const char*> folders[] = {
        {&QA_path, "qa/"},
        {&model_path, "model/"},
        {&sign_ssp_path, "sign_ssp_path/"},
        {&sign_path, "sign/"},
        {&PublicClass::LumeoPlayer_path, "microlesson/"},
        {&PublicClass::Anim_TimelinePath, "Anim_Timeline/"},
        {&game_path, "game/"},
        {&acu_path, "acu_path/"},
    };
    // Each path keeps its closing slash, so a file name can be appended directly. filePath must be
    // set before this runs.
    for (const auto& [path, name] : folders) {
        *path = PublicClass::filePath + name;
        Tamri_DirFiles::CreateDir(*path);
    }
    Tamri_DirFiles::CreateDir(PublicClass::filePath + "StateSave/");
}

void AppOpera::on_enable() {
    for (const auto& panel : BlackPanels) panel->set_active(false);
}

void AppOpera::start() {
    OperaStatus = Init;
    DebugLog::DebugLogInfo("-------------------------------进入场景分发器---------------------------------------");
    show_progress = Vorn_Tools::Get_scene_instance<ShowProgress>("LoadingCanvas");
    prepare_folders();
    // This goes straight to the scene service, past Load_Scene, so OperaStatus stays at Init and
    // update has nothing to do.
    if (PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer) return scenes().load(kLessonScene);
    if (PublicClass::is_has_app_buff && !PublicClass::app) {
        // The flag is cleared before the message is handled, so a message that throws is not tried
        // again by the next dispatcher.
        PublicClass::is_has_app_buff = false;
        Get_app(VornMessageManager::app_buffur);
    }
}

// One step per frame. States without a case here, such as AssetLoading and UpdataDating, wait for
// a running task to change them.
void AppOpera::update() {
    switch (OperaStatus) {
        case Downloading:
            show_share(download_.progress());
            break;
        case AssetLoad:
            if (!stalled_) begin_asset_load();
            break;
        case UpdateData:
            show_title({"系统准备数据，请稍等...", "Preparing the data..."});
            // The state moves on before the task starts. Otherwise the next frame would start it
            // again, or this line could overwrite a state that the task had already set.
            OperaStatus = UpdataDating;
            run(update_app_fix());
            break;
        case Apprun:
            open_scene();
            break;
        case LoadScene:
            // Lessons keep their black panels, and the plugin shows no share either, so for both
            // the progress value is left alone.
            if (_async && !PublicClass::kind_is("microlesson") && PPTGlobal::PPTEnv != PPTEnvironment::plugin) {
                show_share(_async->progress);
            }
            break;
        default:
            break;
    }
}

/// The scene that it asked for takes this one's place.
void AppOpera::on_destroy() {
    download_.Close();
    // Without this the static status would still say LoadScene after the dispatcher has gone.
    if (OperaStatus == LoadScene) OperaStatus = Appruning;
}

void AppOpera::Get_app(const std::string& text) {
    DebugLog::DebugLogInfo(text);
    const Json record = parse_json(text);
    // A record with an app_id is a content, even if it also has a quvoMemberId. One with neither
    // is only logged, and the current work goes on.
    if (auto app = from_json_value<App>(record); !app.app_id.empty()) return Get_app(std::move(app));
    if (auto member = from_json_value<MyClass>(record); !member.quvoMemberId.empty()) {
        myClass = std::move(member);
        GoMyClass();
    }
}

void AppOpera::Get_app(App app) {
    // The id and the version become parts of paths, as in "SignAcu_" plus the version, so the
    // version is tested behind an underscore. The test comes before stop_work: a refused record
    // leaves the present content running.
    if (!is_safe_file_name(app.app_id) || !is_safe_file_name("_" + app.app_version)) {
        throw Error("\"{}\" in version \"{}\" cannot name a content", app.app_id, app.app_version);
    }
    stop_work();
    PublicClass::app = this_app = std::move(app);
    DebugLog::DebugLogInfo(this_app->ab_path);
    DebugLog::DebugLogInfo("type " + this_app->app_type + " version  " + this_app->app_version + " id " +
                           this_app->app_id);
    CheckAssetAB(kind().resource_path(*this_app), this_app->app_version,
                 kind().resource == ContentKind::Resource::Common);
}

void AppOpera::GoMyClass() {
    stop_work();
    Load_Scene("MyClass", true);
    // Ends the LoadScene state at once, so update shows no share for this scene. If the scene is
    // missing, fail has already set another state, and the condition leaves that alone.
    if (OperaStatus == LoadScene) OperaStatus = Appruning;
}

void AppOpera::CancelDownload() {
    stop_work();
    PublicClass::app = this_app = nullptr;
    // Only the pc environment has a launcher to tell. The client starts with port 0, so getPort
    // must come before the send.
    if (PPTGlobal::PPTEnv != PPTEnvironment::pc) return;
    LauncherClient launcher;
    launcher.getPort();
    launcher.send_cmd(tamri_network::MSG_CMD, "hide");
}

void AppOpera::exitSceneSwitch() {
    // Quits at once: no work is stopped and the platform gets no message.
    if (PPTGlobal::PPTEnv == PPTEnvironment::demo_pc) return os::request_quit();
    stop_work();
    Vorn_Tools::clear_message_from_platform();
    Vorn_Tools::ui_return_to_platform();
}

void AppOpera::GetPad(std::string_view device_msg) {
    // Anything but "true", apart from surrounding blanks, counts as a phone. A phone does not
    // clear isRotateScreen, which keeps its earlier value.
    const bool tablet = trim(device_msg) == "true";
    DebugLog::DebugLogInfo(tablet ? "当前设备是pad" : "当前设备是手机");
    if (tablet) PublicClass::isRotateScreen = true;
    os::request_orientation(tablet ? os::Orientation::Landscape : os::Orientation::Portrait);
}

void AppOpera::ReadModelAgain() {
    frame_signals().registry_outdated();
}

/// Back to rest, so that nothing that was begun for one content can steer the next.
void AppOpera::stop_work() {
    // Tasks go first, so that none of them can resume and set a status after the reset below.
    cancel_tasks();
    download_.Close();
    // A scene that is already loading cannot be recalled, so it is forbidden to activate;
    // otherwise it would replace this one later.
    if (_async) std::exchange(_async, nullptr)->allow_activation = false;
    versioned_.reset();
    is_download_file = stalled_ = false;
    // Init is kept, so a dispatcher that has had no content yet still counts as fresh.
    if (OperaStatus != Init) OperaStatus = Loop;
    on_enable();
    if (show_progress) show_progress->CloseProgress();
    noticed({});
}

void AppOpera::fail(const ui::Phrase& notice) {
    // stop_work sends an empty notice, so the real one has to come after it.
    stop_work();
    SetOperaToLoop();
    noticed(notice);
}

void AppOpera::show_title(ui::Phrase title) {
    if (show_progress) show_progress->Set_Progress(std::move(title));
}

void AppOpera::show_share(float value) {
    if (show_progress) show_progress->current_progress = value;
}

void AppOpera::begin_asset_load() {
    console_line("模型正在加载中..." + this_app->app_type);
    show_title(language().Text_tipThree);
    // A kind without a scene cannot be opened. OperaStatus stays at AssetLoad, and stalled_ keeps
    // update from coming back here every frame, until stop_work clears it.
    stalled_ = kind().scene.empty();
    if (stalled_) {
        if (show_progress) show_progress->EndWithoutProgress();  // nothing is being loaded, and nothing will be
        return noticed(kCannotOpen);
    }

    auto load_list = kind().preload == ContentKind::Preload::Archives ? cacaulte_load_list() : std::vector<Entry>();
    // With nothing to load, the next update opens the scene directly. The state is set before the
    // task starts, since the task sets Apprun itself when it is done.
    OperaStatus = load_list.empty() ? Apprun : AssetLoading;
    console_line(fmt::format("OperaStatus = AppOperState.{};", load_list.empty() ? "Apprun" : "AssetLoading"));
    if (!load_list.empty()) run(load_assets_A(std::move(load_list)));
}

std::vector<Entry> AppOpera::cacaulte_load_list() const {
    // A demo needs its own file alone: the id "d12" gives "d12.assetbundle", and the common
    // archives are passed over.
    if (this_app->app_type == "demo") return {{.name = this_app->app_id + ".assetbundle", .type = "DEMO"}};
    console_line(fmt::format("PublicClass.total_load_list :{}", PublicClass::total_load_list.size()));
    auto list = missing_archives(this_app->ab_list);
    if (this_app->app_type == "sign_acu")
        list.push_back({.name = acupoint_archive(this_app->app_version), .type = "TEMP"});

    std::string loaded;
    for (const Entry& entry : PublicClass::Asset_loaded_list) loaded += entry.name;
    console_line("downloaded_strdownloaded_str :" + loaded);
    console_line(fmt::format("加载ab 包 长度：{}", list.size()));
    return list;
}

// The list is taken by value because the coroutine outlives the call that started it, and a
// reference would dangle after the first suspension.
Task<> AppOpera::load_assets_A(std::vector<Entry> load_list) {
    Vorn_Tools::StarTime("获取远程数据计时-------");
    DebugLog::DebugLogInfo(fmt::format("--------------------加载模型长度：{}", load_list.size()));
    for (const Entry& entry : load_list) DebugLog::DebugLogInfo("--------------------: " + entry.name);

    for (std::size_t load_count = 0; load_count < load_list.size(); ++load_count) {
        // Archives load one after another, and the first failure ends the run. Common archives
        // placed before it stay registered, so a second attempt skips them.
        if (!co_await load_archive(load_list[load_count])) {
            SetOperaToLoop();
            console_line("load error " + load_list[load_count].name);
            if (show_progress) show_progress->EndWithoutProgress();
            co_return noticed(kCannotOpen);
        }
        // The second of four gives 0.5. Without the casts the integer division would give 0 until
        // the last one.
        show_share(static_cast<float>(load_count + 1) / static_cast<float>(load_list.size()));
    }
    DebugLog::DebugLogInfo("加载完毕 获取平台参数：");
    OperaStatus = Apprun;
}

void AppOpera::open_scene() {
    DebugLog::DebugLogInfo(" 资源完备加载 加载场景 " + this_app->app_type);
    // The turn is requested before the scene load begins.
    if (this_app->app_type == "exam") os::request_orientation(os::Orientation::Portrait);
    Load_Scene(std::string(kind().scene), true);
}

void AppOpera::Load_Scene(std::string scene_name, bool showProgress) {
    // Checked before the status changes, so a missing scene ends in a notice and not in a
    // LoadScene state that nothing would finish.
    if (!scenes().exists(scene_name)) {
        console_error("there is no scene " + scene_name);
        return fail(kCannotOpen);
    }
    OperaStatus = LoadScene;
    run(load_scene(std::move(scene_name), showProgress));
}

Task<> AppOpera::load_scene(std::string scene_name, bool showProgress) {
    if (scene_name == kLessonScene) {
        for (const auto& panel : BlackPanels) {
            // The largest index asks for the last place among the siblings, where a panel is drawn
            // over the others.
            panel->set_sibling_index(std::numeric_limits<int>::max());
            panel->set_active(true);
        }
        // Gives the panels a frame to appear before the loading starts.
        co_await next_frame();
        showProgress = true;
    } else {
        DebugLog::DebugLogInfo("开始异步加载场景...");
    }
    // The braceless choice has two effects: either the loading title is shown, or a progress
    // display that is still running is stopped.
    if (show_progress) showProgress ? show_progress->Set_Progress(language().Text_tipFour) : show_progress->StopLoad();
    // The task ends here without awaiting the load. update reads the progress from _async, and
    // stop_work uses it to hold the scene back.
    _async = scenes().load_async(scene_name);
}

}  // namespace tamri
