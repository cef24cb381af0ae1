#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "core/loading_panel.hpp"
#include "core/records.hpp"
#include "data/download.hpp"

namespace tamri {

/// One entry of "download.dat", the list of the resources on this device.
struct Download_info {
    std::string name;
    std::string url;
    std::string version;
    std::string type;
    bool isNeedDownload = false;
};
BOOST_DESCRIBE_STRUCT(Download_info, (), (name, url, version, type, isNeedDownload))

/// The second step of the start-up: downloads the resources that changed, merges the updates among them, and hands the
/// catalogue to the model loader.
class LinkStart : public Component {
public:
    Handle<ShowProgress> showProgress;

    /// Gives up, and ends the app.
    void CannelDownload();
    static void GetScreenResolution();

    /// Empty if the file is missing or damaged.
    static std::vector<Download_Tamri_info> load_download_list_from_file(const std::string& path);
    static bool save_download_list_to_file(const std::string& path, const std::vector<Download_Tamri_info>& list);

    void update() override;

private:
    void AnalysisResourceList();
    void mark_needed(const std::vector<Download_Tamri_info>& local);

    void DownloadNow();
    void DownSwitch();
    void Download();
    void Download_error(const std::exception& error);
    void give_up();

    void DataUpdating();
    Task<> update_process();
    void save_installed() const;

    void hand_over();
    void show_title(ui::Phrase title);
    void show_progress(float value);

    std::vector<Download_Tamri_info> Download_list;        ///< the catalogue
    std::vector<Download_Tamri_info> Ready_Download_list;  ///< what this start downloads
    std::vector<Download_Tamri_info> update_list;          ///< the updates among that which are not merged yet
    HttpDownLoad http;
    std::size_t ndr = 0;
    int download_trys = 0;
    bool handed_over_ = false;
};

/// Sends an empty scene on to the next.
class GetNextScene : public Component {
public:
    std::string NextSceneName = "RecordPlay";

    void awake() override;
    void start() override;
};

}  // namespace tamri
