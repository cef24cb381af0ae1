#pragma once

#include <string>
#include <vector>

#include "core/global_state.hpp"
#include "core/loading_panel.hpp"

namespace tamri {

/// The first step of the start-up: sets up the global state, greets the host, chooses a server and refreshes the
/// catalogue of resources. LinkStart goes on from there; the two share PublicClass::DataManagerStatus.
class DataManager : public Component {
public:
    static inline Handle<DataManager> instance;
    /// What GetStructInfo last gave.
    static std::vector<Download_Tamri_info> StructInfoList;

    Handle<ShowProgress> progress;
    /// The package's files that the state StreamCopy copies into the data folder. No start-up enters it by itself.
    std::vector<std::string> copy_list;

    /// The host's go-ahead. A second one starts over.
    void initStart();
    void initStartFACE() { initStart(); }

    /// The resources of one platform, from the catalogue on this device.
    static std::vector<Download_Tamri_info> GetStructInfo(asset_platform platform);

    // Each fills `copy_list` from the package's "filelist.txt", by its lines or its commas, and starts the pipeline.
    Task<> ReadCopyList();
    Task<> WWWLoad();
    /// Whether the package's files are newer than those that were copied.
    static bool check_is_fist_runing();

    void awake() override;
    void start() override;
    void update() override;

private:
    Task<> DownLoadRemoteData();
    Task<> StartUpdateTable();
    void Timer();
    Task<> copy_package();

    TaskHandle step_;
    bool isStartTimer = false;
    float dateTime = 0;
};

}  // namespace tamri
