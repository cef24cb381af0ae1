/*
 * Gives the app-wide state its values at the start of a run and registers it to be put back when
 * the viewer ends. InitStaticData derives the limits from the device's memory and the folder paths
 * from the settings; InitDirFiles then creates those folders, so it has to come second. The
 * settings and the flavour must be in place before either runs.
 */
#include "core/global_state.hpp"

#include <filesystem>

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/preferences.hpp"
#include "core/settings.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using P = PublicClass;

// The lists from here to kSwitches name the fields that return to their initial values between
// viewers. A new field that is left out of them would carry its value into the next run.
const PerRun kDevice{
    P::Quality,        P::MAX_Ab_num, P::int_load_AB_nums, P::ThresholdModelNumber, P::MaxTryDownloadNums,
    P::low_res_ablist, P::platform};
const PerRun kFolders{P::filePath,         P::fileLocalStreamingPath,
                      P::tempPath,         P::tamri_db_path,
                      P::LocalMedicalPath, P::sign_texture_path,
                      P::UpdatePath,       P::SignPath,
                      P::ModelPath,        P::MedicalPath,
                      P::xluaPath,         P::Anim_TimelinePath,
                      P::BookMarkPath,     P::LumeoPlayer_path};
const PerRun kStartUp{P::DataManagerStatus,    P::online_mode, P::get_server_interface,
                      P::fix_server_interface, P::server_ip,   P::server_test_url,
                      P::data_list_count,      P::tableCount,  P::UserID};
const PerRun kContent{P::app, P::is_has_app_buff, P::TimelineFilePath, P::Anim_ABPath, P::PPT_Url, P::id_list};
const PerRun kRegistries{P::total_load_list, P::Asset_loaded_list, P::Transform_parent, P::Transform_temp,
                         P::AllModels,       P::id_model_dic,      P::infoDic,          P::Model_AB_dic};
const PerRun kScene{P::appstate,       P::currentState,    P::currentModle,    P::CurrentFingerState,
                    P::isShowExpPanel, P::isRotateScreen,  P::modelAndChild,   P::currentGameobject,
                    P::lastGameobject, P::ThisSignElement, P::LastSignElement, P::showSignModel,
                    P::splitmode};
const PerRun kSwitches{MainConfig::isFetchDb, MainConfig::isDownloadModel, MainConfig::isSaveFixBookmarkMode};

constexpr int kMostLowMemoryMb = 3300;
constexpr int kTablesAtStart = 15;

// Pairs each path variable with its place under the data folder. name_folders fills the variables
// and InitDirFiles creates what they name, so a new row here is enough for both.
constexpr std::pair<std::string*, const char*> kSubFolders[] = {
    {&P::tempPath, "temp/"},
    {&P::tamri_db_path, "db/"},
    {&P::sign_texture_path, "sign_texture/"},
    {&P::UpdatePath, "Update/"},
    {&P::SignPath, "Android_sign/"},
    {&P::ModelPath, "model/"},
    {&P::MedicalPath, "Mediacl/"},
    {&P::xluaPath, "Lua-HotFix/"},
    {&P::Anim_TimelinePath, "Anim_Timeline/"},
    {&P::BookMarkPath, "BookmarkFile/"},
    {&P::LocalMedicalPath, "db/medical/"},
};

void choose_quality() {
    // The limit itself still counts as low: 3300 MB gives POOL with 5 archives, 3301 MB gives GOOD
    // with 10.
    const bool good = settings().memory_mb > kMostLowMemoryMb;
    P::Quality = good ? Run_Quality::GOOD : Run_Quality::POOL;
    P::MAX_Ab_num = good ? 10 : 5;
    // This depends on the flavour and not on the memory, so PPTEnv must be set before
    // InitStaticData is called.
    P::int_load_AB_nums = PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer ? 100 : 3;
    if (!good) screen().set_antialiasing(0);
    console_line(good ? "Quality :GOOD" : "Quality :POOL");
}

void name_folders() {
    const std::string& package = settings().package;
    P::filePath = settings().data_folder;
    P::fileLocalStreamingPath = package.ends_with(".apk") ? "jar:file://" + package + "!/assets/" : package;
    for (const auto& [path, name] : kSubFolders) *path = P::filePath + name;
}

/// Deletes the files directly in `folder` whose name passes `chosen`, as far as it can.
void delete_files(const std::string& folder, bool (*chosen)(const std::string& name)) {
    std::error_code ignored;
    // A folder that does not exist yet yields no entries, so the first run passes through here
    // without an error.
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.is_regular_file(ignored) && chosen(entry.path().filename())) fs::remove(entry, ignored);
    }
}

}  // namespace

const char* platform_name(asset_platform platform) {
    constexpr const char* kNames[] = {"pc", "android", "ios"};
    // The enumerator's value is the index, so the names must keep the order of asset_platform.
    return kNames[static_cast<int>(platform)];
}

void PublicClass::InitStaticData() {
    choose_quality();
    currentState = RunState::Loading;
    currentModle = ModleChoose::MainModel;
    data_list_count = 0;
    tableCount = kTablesAtStart;

    // Has to come before the clean-up and the log calls below: both use tempPath, and the log
    // drops its entries while that is empty.
    name_folders();
    set_platform(asset_platform::android);
    // A run that was killed while it loaded an archive leaves the rebuilt copy behind.
    delete_files(tempPath, [](const std::string& name) { return name.ends_with("temp.dat"); });

    get_server_interface = settings().server_list_url;
    fix_server_interface = "v1/app/member/getCode";
    online_mode = true;
    DataManagerStatus = DataIntState::Null;
    is_has_app_buff = false;
    isRotateScreen = false;

    DebugLog::DebugLogInfo(fmt::format("---------------设备内存-------------------{}", settings().memory_mb));
    UserID = stored_preference("mb_id", "-1");
    DebugLog::DebugLogInfo("local mb_id:" + UserID);
}

void PublicClass::InitDirFiles() {
    for (const auto& folder : kSubFolders) {
        // Each folder is guarded by itself, so a failure with one still leaves the others to be
        // made. Missing parents are created too, so "db/medical/" does not depend on the row for
        // "db/".
        guarded("making a folder", [&] { fs::create_directories(*folder.first); });
    }
}

void PublicClass::set_platform(asset_platform value) {
    platform = value;
    console_line(fmt::format("{}---------------------------------------------", platform_name(value)));
}

void PublicClass::SetScenceQuality() {
    screen().set_antialiasing(Quality == Run_Quality::GOOD ? 2 : 0);
}

void PublicClass::ClearTempAsset() {
    // The word may stand anywhere in the name, and its case counts. Subfolders are not entered.
    delete_files(filePath, [](const std::string& name) { return contains(name, "Command"); });
}

const ModelInfo* PublicClass::info_of(const std::string& structure) {
    const auto found = infoDic.find(structure);
    // The pointer leads into the map itself. It outlasts later insertions, but not the removal of
    // its entry or the clearing of the map.
    return found == infoDic.end() ? nullptr : &found->second;
}

}  // namespace tamri
