#include "frame/data_manager.hpp"

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/host_bridge.hpp"
#include "core/language.hpp"
#include "core/public_tools.hpp"
#include "core/scene_tools.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "data/network.hpp"
#include "data/records/content.hpp"
#include "data/safe_path.hpp"
#include "data/table_cache.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/os/window.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {

std::vector<Download_Tamri_info> DataManager::StructInfoList;

namespace {

using enum DataIntState;

const PerRun kCatalogue{DataManager::StructInfoList};

DataIntState& state = PublicClass::DataManagerStatus;

constexpr const char* kFileList = "filelist.txt";

std::string version_file() {
    return PublicClass::filePath + "version.dat";
}

void stop_waiting_for_tables(std::string_view reason) {
    DebugLog::DebugLogInfo(reason);
    PublicClass::data_list_count = PublicClass::tableCount;
    state = GoABdownload;
}

void start_offline(std::string_view cause) {
    PublicClass::online_mode = false;
    stop_waiting_for_tables(fmt::format("vorn  --------------------离线启动+ {}", cause));
}

/// The first server of the list that answers, or "".
Task<std::string> choose_server() {
    return on_worker([list = PublicClass::get_server_interface](const std::stop_token& stop) {
        try {
            return Tamri_Network::get_ipfromlist(list, stop);
        } catch (const std::exception& failure) {
            DebugLog::DebugLogInfo(failure.what());
            return std::string();
        }
    });
}

Download_Tamri_info resource_of(const CommonAssetLib& row) {
    Download_Tamri_info resource{
        .name = row.ab_name, .url = row.url, .version = row.version, .type = row.type, .load_type = row.load_type};
    if (PublicClass::Quality == Run_Quality::POOL && row.type == "AB" &&
        PublicTools::isTargetInSourceList(row.ab_name, PublicClass::low_res_ablist, ',')) {
        resource.name.insert(0, "s_");
        if (const auto at = row.url.rfind(row.ab_name); at != std::string::npos) resource.url.insert(at, "s_");
    }
    return resource;
}

/// Whether the file arrived in the data folder.
Task<bool> copy_from_package(std::string name) {
    bool copied = false;
    co_await Tamri_DirFiles::Tamri_FileCopy(PublicClass::fileLocalStreamingPath + name,
                                            path_inside(PublicClass::filePath, name), [&] { copied = true; });
    co_return copied;
}

}  // namespace

void DataManager::awake() {
    instance = this;
    PublicClass::InitStaticData();
    PublicClass::InitDirFiles();
}

void DataManager::start() {
    send_event("isStart");
    console_line("isStart");
}

void DataManager::initStart() {
    if (PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer) os::request_window_state(os::WindowState::Maximised);
    cancel_tasks();
    isStartTimer = false;
    PublicClass::data_list_count = 0;
    state = Init;
}

void DataManager::update() {
    if (state == Init) {
        DebugLog::DebugLogInfo("00ff00", fmt::format("copylist count {}", copy_list.size()));
        state = FetchDb;
    } else if (state == StreamCopy) {
        run(copy_package());
    } else if (state == FetchDb && !step_.running()) {
        if (progress) progress->Set_Progress(language().Text_tipFive);
        step_ = run(DownLoadRemoteData());
    }
    Timer();
}

Task<> DataManager::DownLoadRemoteData() {
    Vorn_Tools::StarTime("获取远程数据计时-------");
    if (!MainConfig::isFetchDb || !PublicClass::online_mode || !Tamri_Network::get_network_is_acitve() ||
        PPTGlobal::PPTEnv == PPTEnvironment::PPTPlayer) {
        co_return start_offline("if else");
    }
    PublicClass::server_ip = co_await choose_server();
    if (PublicClass::server_ip.empty()) co_return start_offline("try catch");

    PublicClass::server_test_url = PublicClass::server_ip + PublicClass::fix_server_interface;
    DebugLog::DebugLogInfo("vorn  --------------------在线启动");
    PublicClass::low_res_ablist.clear();
    state = FetchingDb;
    // The choice of the server has time-outs of its own, so the limit starts only now.
    isStartTimer = true;
    co_await StartUpdateTable();
}

Task<> DataManager::StartUpdateTable() {
    constexpr int kDesktopTableCount = 13;
    co_await next_frame();
    const std::string url = PublicClass::server_ip + "v1/app/struct/getPublicFile";
    CacheOption<CommonAssetLib>::setCache(url);
    console_line(url);
    co_await next_frame();
    const bool desktop = PPTGlobal::PPTEnv == PPTEnvironment::pc || PPTGlobal::PPTEnv == PPTEnvironment::demo_pc;
    PublicClass::tableCount = desktop ? kDesktopTableCount : 1;
}

void DataManager::Timer() {
    dateTime = isStartTimer ? dateTime + frame_clock().delta : 0;
    if (dateTime <= settings().timeouts.catalogue) return;
    isStartTimer = false;
    if (state == FetchDb || state == FetchingDb) stop_waiting_for_tables("FetchDb 网络链接超时 ");
}

std::vector<Download_Tamri_info> DataManager::GetStructInfo(asset_platform platform) {
    const std::string name = platform_name(platform);
    console_line("当前平台：" + name);
    std::vector<Download_Tamri_info> resources;
    for (const CommonAssetLib& row : read_table<CommonAssetLib>()) {
        if (row.url.empty() || row.platform != name) continue;
        if (row.ab_name.empty() || !is_safe_relative_path(row.ab_name)) {
            DebugLog::DebugLogInfo(fmt::format("the resource \"{}\" would not lie in the data folder", row.ab_name));
            continue;
        }
        resources.push_back(resource_of(row));
    }
    StructInfoList = resources;
    return resources;
}

Task<> DataManager::copy_package() {
    DebugLog::DebugLogInfo("preasset---------------------------------");
    state = StreamCopying;
    std::size_t stream_copy_count = 0;
    try {
        Tamri_DirFiles::DelectDirFiles(PublicClass::filePath, {"PPT", "temp"});
        DebugLog::DebugLogInfo("delete files ok---------------------------------");
        PublicClass::InitDirFiles();
        if (copy_list.empty()) DebugLog::DebugLogInfo("stream copy 异常--------------------------------");
        while (stream_copy_count < copy_list.size()) {
            if (!co_await copy_from_package(copy_list[stream_copy_count])) co_return;
            const float share = static_cast<float>(++stream_copy_count) / static_cast<float>(copy_list.size());
            if (progress) progress->current_progress = share;
        }
        if (!copy_list.empty()) PublicTools::save_version_to_file(version_file(), PublicClass::get_assets_version());
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(fmt::format("current count :{}", stream_copy_count));
        DebugLog::DebugLogInfo(failure.what());
    }
    state = FetchDb;
}

Task<> DataManager::ReadCopyList() {
    if (!co_await copy_from_package(kFileList)) co_return;
    const std::string path = PublicClass::filePath + kFileList;
    copy_list = Tamri_DirFiles::ReadFileWithLine(path).value_or(std::vector<std::string>());
    DebugLog::DebugLogInfo(fmt::format("copy_list count -----------------:{}", copy_list.size()));
    state = Init;
    Tamri_DirFiles::DelFile(path);
}

Task<> DataManager::WWWLoad() {
    const std::string path = PublicClass::filePath + kFileList;
    if (co_await copy_from_package(kFileList)) {
        copy_list = split(read_text_file(path), ',');
        Tamri_DirFiles::DelFile(path);
    } else {
        DebugLog::DebugLogInfo("load error : filelist.txt not found");
    }
    state = Init;
}

bool DataManager::check_is_fist_runing() {
    using enum PPTEnvironment;
    if (PPTGlobal::PPTEnv == plugin || PPTGlobal::PPTEnv == PPTPlayer || PPTGlobal::PPTEnv == demo_pc) return false;
    DebugLog::DebugLogInfo("--" + version_file());
    const auto stored = PublicTools::read_version_from_file(version_file());
    if (!stored) return true;
    const std::string packaged = PublicClass::get_assets_version();
    DebugLog::DebugLogInfo("founded-versions--------------------------------" + *stored + "---" + packaged);
    return PublicTools::version_is_larger(packaged, *stored);
}

}  // namespace tamri
