#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/records.hpp"

namespace tamri {

class Model;
class ShowSignModel;
class SignElement;
class SplitMode;

/// The device's class, by its memory. POOL evicts archives.
enum class Run_Quality { POOL = 1, GOOD = 2 };
enum class asset_platform { pc, android, ios };
enum class RunState { Loading, Horizontal_screen, Vertical_screen, UI, Playing };
/// Which family of models is on the screen.
enum class ModleChoose { MainModel, SignModel, AniModel };
/// How far a model scene has started.
enum class App_State { None, Init, LoadAsset, Init_2, Init_3, Init_4, Running };

enum class FingerState {
    Null,
    SingleFingerDown,
    SingleFingerSinglePress,
    SingleFingerDoublePress,
    SingleFingerUp,
    SingleFingerRotate,
    DoubleFingerDown,
    DoubleFingerMove,
    DoubleFingerZoom
};

/// How far the app has started.
enum class DataIntState {
    Init,
    StreamCopy,
    StreamCopying,
    FetchDb,
    FetchingDb,
    GoABdownload,
    Downloading,
    Update,
    Updating,
    HotFix,
    HotFixing,
    LoadAsset,
    LoadAsseting,
    GoNextScence,
    Null
};

/// "pc", "android" or "ios".
const char* platform_name(asset_platform platform);

/// The state that lasts for the whole run. Main thread only, except that any thread may read the folders.
struct PublicClass {
    template <class T>
    using ByName = std::unordered_map<std::string, T>;

    /// Sets the values with which a run starts, from its settings.
    static void InitStaticData();
    /// Makes the data folder's tree. A folder that cannot be made is logged.
    static void InitDirFiles();

    static std::string get_version() { return "3.4.3"; }
    static std::string get_assets_version() { return "3.4.6"; }
    static void set_platform(asset_platform value);
    static void InitFingerState() { CurrentFingerState = FingerState::Null; }
    static void SetScenceQuality();
    /// Deletes the undo databases that lie directly in the data folder.
    static void ClearTempAsset();

    /// Whether a content is open and is of this kind.
    static bool kind_is(std::string_view app_type) { return app && app->app_type == app_type; }
    /// The texts of a structure, or null.
    static const ModelInfo* info_of(const std::string& structure);

    // The device and its limits
    static inline Run_Quality Quality = Run_Quality::GOOD;
    static inline int MAX_Ab_num = 10;              ///< how many archives stay loaded
    static inline int int_load_AB_nums = 0;         ///< how many are loaded at start-up
    static inline int ThresholdModelNumber = 2000;  ///< from this many structures on, a slow scene may be thinned out
    static inline int MaxTryDownloadNums = 3;       ///< further attempts at a start-up download
    static inline std::string low_res_ablist;       ///< archives with a low-resolution variant, between commas
    static inline asset_platform platform = asset_platform::pc;  ///< written through `set_platform`

    // Folders; each ends in "/"
    static inline std::string filePath;                ///< the data folder
    static inline std::string fileLocalStreamingPath;  ///< the read-only files of the installed app
    static inline std::string tempPath;
    static inline std::string tamri_db_path;
    static inline std::string LocalMedicalPath;  ///< pathology databases
    static inline std::string sign_texture_path;
    static inline std::string UpdatePath;
    static inline std::string SignPath;
    static inline std::string ModelPath;
    static inline std::string MedicalPath;  ///< pathology packages
    static inline std::string xluaPath;     ///< hot-update scripts, which are stored and never run
    static inline std::string Anim_TimelinePath;
    static inline std::string BookMarkPath;
    static inline std::string LumeoPlayer_path;  ///< lessons

    // Start-up and the content server
    static inline DataIntState DataManagerStatus = DataIntState::Null;
    static inline bool online_mode = false;
    static inline std::string get_server_interface;  ///< the address of the server list
    static inline std::string fix_server_interface;  ///< the path by which a server is probed
    static inline std::string server_ip;             ///< the base address of the chosen server
    static inline std::string server_test_url;
    static inline int data_list_count = 0;  ///< tables fetched
    static inline int tableCount = 0;       ///< tables to fetch
    static inline std::string UserID;       ///< the member; "-1" until the host names one

    // The open content
    static inline SharedApp app;
    static inline bool is_has_app_buff = false;  ///< whether a record waits in VornMessageManager::app_buffur
    static inline std::string TimelineFilePath;  ///< its resource's versioned path, without a suffix
    static inline std::string Anim_ABPath;
    static inline std::string PPT_Url;  ///< a lesson's folder on the server
    static inline std::vector<std::string> id_list{"RA0801011N", "RA0801012N",
                                                   "RA0801013N"};  ///< what the developers' key opens

    // Loaded archives and their structures, which outlive scenes
    static inline std::vector<Download_Tamri_info> total_load_list;  ///< every model archive of the catalogue
    static inline std::vector<Download_Tamri_info> Asset_loaded_list;
    static inline Handle<Node> Transform_parent;  ///< the root of all loaded models
    static inline Handle<Node> Transform_temp;    ///< the root of those that go with their scene
    static inline std::vector<Handle<Model>> AllModels;
    static inline ByName<int> id_model_dic;          ///< a structure's index in AllModels
    static inline ByName<ModelInfo> infoDic;         ///< its texts
    static inline ByName<std::string> Model_AB_dic;  ///< its archive, without the suffix

    // The scene
    static inline App_State appstate = App_State::None;
    static inline RunState currentState = RunState::Loading;
    static inline ModleChoose currentModle = ModleChoose::MainModel;
    static inline FingerState CurrentFingerState = FingerState::Null;
    static inline bool isShowExpPanel = true;               ///< whether a picked structure's note is shown
    static inline bool isRotateScreen = false;              ///< whether the host asked for the tablet's layout
    static inline std::vector<Handle<Node>> modelAndChild;  ///< the parts of a motion-anatomy model
    static inline Handle<Node> currentGameobject;           ///< the picked label model
    static inline Handle<Node> lastGameobject;
    static inline Handle<SignElement> ThisSignElement;  ///< the chosen label row
    static inline Handle<SignElement> LastSignElement;
    static inline Handle<ShowSignModel> showSignModel;
    static inline Handle<SplitMode> splitmode;
};

/// Switches of the start-up.
struct MainConfig {
    static inline bool isFetchDb = true;
    static inline bool isDownloadModel = true;
    static inline bool isSaveFixBookmarkMode = false;
};

}  // namespace tamri
