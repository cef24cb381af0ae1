// The dispatcher's first half: getting a content's own resource onto the device, in the version that the host asks for.
#include <filesystem>

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "data/network.hpp"
#include "data/path_lock.hpp"
#include "data/pending_file.hpp"
#include "data/records/content.hpp"
#include "data/table_merge.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/workers.hpp"
#include "frame/dispatcher.hpp"
#include "frame/leaving.hpp"
#include "frame/signals.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using enum AppOperState;
using Resource = ContentKind::Resource;

constexpr const char* kPathologyTables[] = {"AbInfo", "GetStructList"};

Task<bool> network_answers() {
    if (!Tamri_Network::get_network_is_acitve()) co_return false;
    co_return co_await on_worker([url = settings().network_check_url](std::stop_token stop) {
        return Tamri_Network::GetContentFromUrl(url, std::move(stop)) == "true";
    });
}

/// Held while the unpacked package is installed or cleared. An install goes on after its content was asked for
/// again, and would otherwise take the next package's database, or lose its files to the clearing.
PathGuard unpacked_pathology_turn() {
    return PathGuard(PublicClass::MedicalPath);
}

/// Removes what an earlier package left, which would otherwise pass for a part of the next.
void clear_unpacked_pathology() {
    const PathGuard turn = unpacked_pathology_turn();
    Tamri_DirFiles::ClearFileWithSuffix(PublicClass::MedicalPath,
                                        std::vector<std::string>{"db", "db-journal", "assetbundle"});
}

/// Moves the unpacked package's archives into the store, and its database to `database`.
/// Throws before anything is replaced if the package has no database that can be read. Nothing is done once the
/// content is no longer wanted, as what now lies unpacked may be another's.
void install_unpacked_pathology(const std::string& database, const std::stop_token& stop) {
    const PathGuard turn = unpacked_pathology_turn();
    if (stop.stop_requested()) return;
    const std::string fixdb = PublicClass::MedicalPath + kMainDatabase;
    if (!fs::is_regular_file(fixdb)) throw Error("the pathology package has no {}", kMainDatabase);
    Database(fixdb).create_table(table_layout<AbInfo>());

    for (const auto& entry : std::vector(fs::directory_iterator(PublicClass::MedicalPath), {})) {
        const std::string name = entry.path().filename();
        if (to_lower(Tamri_DirFiles::get_name_suffix(name)) != "assetbundle") continue;
        Tamri_DirFiles::SaveAbfile(entry.path(), PublicClass::filePath + name, false, true);
    }
    remove_if_interrupted(database);
    fs::rename(fixdb, database);
}

}  // namespace

void AppOpera::CheckAssetAB(const std::string& ab_path, const std::string& app_version, bool CancelDownload) {
    if (this_app->app_type == "demo") return DownLoad_complete();
    DebugLog::DebugLogInfo("本地路径检测下载------------------" + this_app->ab_path);
    if (CancelDownload || this_app->ab_path.empty()) {
        DebugLog::DebugLogInfo("无私有资源：" + this_app->ab_path);
        return DownLoad_complete();
    }
    VersionedName& name = versioned_.emplace(ab_path, app_version);
    switch (kind().resource) {
        case Resource::Pathology:
            return check_pathology(name);
        case Resource::Lesson:
            return check_lesson(name);
        default:
            return check_versioned(name);
    }
}

void AppOpera::check_versioned(const VersionedName& name) {
    if (!parse_int(name.version)) throw Error("the version \"{}\" is no number", name.version);
    PublicClass::TimelineFilePath = name.version_folder();
    this_app->xml_path = name.file();
    const std::string address = std::exchange(this_app->ab_path, name.file_name());
    if (fs::is_regular_file(name.file()) || fs::is_directory(name.version_folder())) return DownLoad_complete();
    run(DownLoadSignGroup(address, name.file()));
}

void AppOpera::check_lesson(VersionedName& name) {
    // It is the lesson's folder that carries the version, not the document in it.
    name.folder = PublicClass::LumeoPlayer_path;
    name.base = this_app->app_id;
    PublicClass::PPT_Url = this_app->ab_path;
    PPTGlobal::PPTPath = name.version_folder();
    Tamri_DirFiles::CreateDir(PPTGlobal::PPTPath);
    const std::string control = PPTGlobal::PPTPath + "/control.xml";
    if (fs::exists(control)) return DownLoad_complete();
    run(DownLoadSignGroup(PublicClass::PPT_Url + "/control.xml", control));
}

void AppOpera::check_pathology(const VersionedName& name) {
    if (fs::is_directory(name.version_folder())) return DownLoad_complete();
    clear_unpacked_pathology();
    run(DownLoadSignGroup(this_app->ab_path, name.file()));
}

Task<> AppOpera::DownLoadSignGroup(std::string resource_path, std::string tartget_path) {
    DebugLog::DebugLogInfo("start download");
    if (!co_await network_answers()) {
        VornMessageManager::SendMessageToRN("netError", nullptr, "");
        DebugLog::DebugLogInfo("网络异常");
        co_return noticed({"网络不可用，请联网后重试。", "There is no network. Please connect and try again."});
    }
    DebugLog::DebugLogInfo("download");
    OperaStatus = Downloading;
    DebugLog::DebugLogInfo("开启下载" + this_app->app_type);
    if (fs::exists(tartget_path)) {
        DebugLog::DebugLogInfo("删除文件  ");
        Tamri_DirFiles::DelFile(tartget_path);
    }
    show_title({"资源下载中...", "Downloading..."});
    DebugLog::DebugLogInfo(resource_path + "  " + tartget_path);
    is_download_file = true;
    const bool started = download_.DownLoad(
        resource_path, tartget_path, [this] { DownLoad_complete(); },
        [this](const std::exception& error) { download_error(error); }, kind().resource != Resource::Pathology);
    if (!started) download_error(Error("{} is not a web address", resource_path));
}

void AppOpera::DownLoad_complete() {
    tamri_log::tamri_write_log("--download completed  ");
    // A run that was killed just after unpacking has left its package, and no later download need come to clear it.
    if (versioned_) {
        remove_leftovers(versioned_->folder);
        remove_leftovers(versioned_->version_folder());
    }
    if (kind().resource == Resource::Pathology) {
        if (!is_download_file) return MedicalLoad();
        OperaStatus = UpdateData;
        return;
    }
    // Other versions go only now, so that a failed download loses nothing.
    if (versioned_) {
        guarded("removing other versions", [this] {
            kind().resource == Resource::Lesson ? versioned_->remove_other_folders()
                                                : versioned_->remove_older(is_download_file);
        });
    }
    OperaStatus = kind().preload == ContentKind::Preload::Skipped ? Apprun : AssetLoad;
}

void AppOpera::download_error(const std::exception& error) {
    const ui::Phrase notice{"网络下载异常，请重试。", "The download failed. Please try again."};
    tamri_log::tamri_write_log(std::string("下载文件异常") + error.what());
    fail(notice);
    Vorn_Tools::ui_return_to_platform("alert", notice.chinese);
}

Task<> AppOpera::update_app_fix() {
    try {
        const std::string database = database_path(pathology_database(*this_app));
        co_await on_worker([database](const std::stop_token& stop) { install_unpacked_pathology(database, stop); });
        for (int tab_count = 0; tab_count < std::ssize(kPathologyTables); ++tab_count) {
            co_await CombineDbWithName(kPathologyTables[tab_count], tab_count);
        }
        MedicalLoad();
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(failure.what());
        clear_unpacked_pathology();
        fail({"资源包已损坏，请稍后重试。", "The package is damaged. Please try again later."});
    }
}

Task<> AppOpera::CombineDbWithName(std::string table_name, int tab_count) {
    const auto SetShowProgress = [this, tab_count](float dot) {
        show_share((static_cast<float>(tab_count) + dot) / std::size(kPathologyTables));
    };
    const std::string database = pathology_database(*this_app);
    if (table_name == "AbInfo") co_await UpdateDb<AbInfo>::Update_db(database, "ab_name", SetShowProgress);
    if (table_name == "GetStructList") co_await UpdateDb<GetStructList>::Update_db(database, "nounNo", SetShowProgress);
}

void AppOpera::MedicalLoad() {
    const std::string database = pathology_database(*this_app);
    if (fs::exists(database_path(database))) {
        PublicTools::Model_AB_dic_update(database);
        frame_signals().texts_installed(database);
    }
    // The empty folder marks this version as installed.
    if (versioned_) Tamri_DirFiles::CreateDir(versioned_->version_folder());
    is_download_file = false;
    OperaStatus = Apprun;
}

}  // namespace tamri
