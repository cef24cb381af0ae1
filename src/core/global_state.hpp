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
/// The platform whose content the app fetches.
enum class asset_platform { pc, android, ios };
/// What the user is at: the loading, a panel or a drag (UI), or the model (Playing).
enum class RunState { Loading, Horizontal_screen, Vertical_screen, UI, Playing };
/// Which family of models is on the screen.
enum class ModleChoose { MainModel, SignModel, AniModel };
/// How far a model scene has started.
enum class App_State { None, Init, LoadAsset, Init_2, Init_3, Init_4, Running };

/// The gesture that the picker has seen so far.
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
///
/// Each field says who writes it and from when on it holds. "At start-up" means `InitStaticData`, which the start-up
/// data scene calls once when it is created; a value written nowhere else keeps it until the viewer ends. When a
/// viewer is destroyed every field goes back to its initial value, so that the next one starts afresh.
struct PublicClass {
    template <class T>
    using ByName = std::unordered_map<std::string, T>;

    /// Sets the values with which a run starts, from its settings.
    static void InitStaticData();
    /// Makes the data folder's tree. A folder that cannot be made is logged.
    static void InitDirFiles();

    /// The app's version, which never changes.
    static std::string get_version() { return "3.4.3"; }
    /// The version of the content that the app expects, which never changes.
    static std::string get_assets_version() { return "3.4.6"; }
    /// Writes `platform` and tells the console.
    static void set_platform(asset_platform value);
    /// Forgets the gesture; the picker calls it each frame before it reads the pointer.
    static void InitFingerState() { CurrentFingerState = FingerState::Null; }
    /// Sets the renderer's antialiasing by `Quality`. Nothing calls it.
    static void SetScenceQuality();
    /// Deletes the undo databases that lie directly in the data folder. Nothing calls it.
    static void ClearTempAsset();

    /// Whether a content is open and is of this kind: `app` read in one step.
    static bool kind_is(std::string_view app_type) { return app && app->app_type == app_type; }
    /// The texts of a structure from `infoDic`, or null.
    static const ModelInfo* info_of(const std::string& structure);

    // The device and its limits

    /// Set at start-up from the device's memory; holds from then on.
    static inline Run_Quality Quality = Run_Quality::GOOD;
    /// How many archives stay loaded; set at start-up with `Quality`.
    static inline int MAX_Ab_num = 10;
    /// How many archives the start-up model load takes; set at start-up by the build's flavour, 0 before.
    static inline int int_load_AB_nums = 0;
    /// From this many structures on, the input gate may thin out a slow scene. Never written.
    static inline int ThresholdModelNumber = 2000;
    /// Further attempts of the start-up resource step at a download. Never written.
    static inline int MaxTryDownloadNums = 3;
    /// Archives with a low-resolution variant, between commas. The data manager empties it once it has chosen a
    /// server, and nothing fills it.
    static inline std::string low_res_ablist;
    /// The platform whose content is fetched; written through `set_platform` at start-up.
    static inline asset_platform platform = asset_platform::pc;

    // Folders; each ends in "/". Named at start-up from the settings, empty before, and the same from then on except
    // where a line says otherwise.

    /// The data folder, under which the others lie.
    static inline std::string filePath;
    /// The read-only files of the installed app.
    static inline std::string fileLocalStreamingPath;
    /// Scratch files and the log.
    static inline std::string tempPath;
    /// The databases.
    static inline std::string tamri_db_path;
    /// Pathology databases, one for each content.
    static inline std::string LocalMedicalPath;
    /// Label textures.
    static inline std::string sign_texture_path;
    /// Downloaded update packages.
    static inline std::string UpdatePath;
    /// Label-model files.
    static inline std::string SignPath;
    /// Model archives; content kinds resolve their files against it.
    static inline std::string ModelPath;
    /// Pathology packages.
    static inline std::string MedicalPath;
    /// Hot-update scripts, which are stored and never run.
    static inline std::string xluaPath;
    /// Timeline files; the scene dispatcher names it again when it starts.
    static inline std::string Anim_TimelinePath;
    /// Bookmark pictures.
    static inline std::string BookMarkPath;
    /// Lessons; named by the scene dispatcher when it starts, empty before.
    static inline std::string LumeoPlayer_path;

    // Start-up and the content server

    /// The start-up data state, which the data manager and the resource step move on; Null at start-up.
    static inline DataIntState DataManagerStatus = DataIntState::Null;
    /// Whether start-up fetches tables and resources online; true at start-up, until the data manager goes offline.
    static inline bool online_mode = false;
    /// The address of the server list; set at start-up from the settings.
    static inline std::string get_server_interface;
    /// The path by which a server is probed; set at start-up.
    static inline std::string fix_server_interface;
    /// The base address of the chosen server; set by the data manager once a server answers, empty before.
    static inline std::string server_ip;
    /// The probe address of the chosen server, set with `server_ip`; nothing reads it.
    static inline std::string server_test_url;
    /// Tables fetched so far; 0 at start-up, counted up by the table cache and ended by the data manager.
    static inline int data_list_count = 0;
    /// Tables to fetch; set at start-up, and by the data manager once it has fetched the catalogue.
    static inline int tableCount = 0;
    /// The member; read from the stored preferences at start-up ("-1" when none), then set by the host's command.
    static inline std::string UserID;

    // The open content

    /// The host's record of the open content; set by the scene dispatcher when it opens one (and by a lesson's model
    /// page for its own), null when none is open and again when a scene goes back to the dispatcher.
    static inline SharedApp app;
    /// Whether a record waits in VornMessageManager::app_buffur; set by the host's command while the dispatcher is
    /// away, cleared when the dispatcher takes it up.
    static inline bool is_has_app_buff = false;
    /// The open content's timeline, as its resource's versioned path without a suffix; set by the resource check.
    static inline std::string TimelineFilePath;
    /// The downloaded animation archive; set by the resource step, and read by nothing.
    static inline std::string Anim_ABPath;
    /// A lesson's folder on the server; set by the resource check when it opens a lesson.
    static inline std::string PPT_Url;
    /// What the developers' key opens, one by one. Never written.
    static inline std::vector<std::string> id_list{"RA0801011N", "RA0801012N", "RA0801013N"};

    // Loaded archives and their structures, which outlive scenes

    /// Every model archive of the catalogue; filled by the start-up model loader.
    static inline std::vector<Download_Tamri_info> total_load_list;
    /// The archives that are loaded, oldest first; the loaders add to it and the scene loading evicts from it.
    static inline std::vector<Download_Tamri_info> Asset_loaded_list;
    /// The root of all loaded models; made by the start-up model loader, null before.
    static inline Handle<Node> Transform_parent;
    /// The root of the models that go with their scene; made with `Transform_parent`.
    static inline Handle<Node> Transform_temp;
    /// Every registered structure; the registry adds each as it is loaded and makes the list again after an eviction.
    static inline std::vector<Handle<Model>> AllModels;
    /// A structure's index in AllModels; kept by the registry with it.
    static inline ByName<int> id_model_dic;
    /// A structure's texts; filled by the start-up model loader from the content tables, a name keeping its first.
    static inline ByName<ModelInfo> infoDic;
    /// A structure's archive, without the suffix; filled by the table merge, a structure keeping the archive it has.
    static inline ByName<std::string> Model_AB_dic;

    // The scene

    /// How far the current model scene has started; moved on by the scene start-up and loading, the small scenes and
    /// the label modules; None from a model scene's creation until its start-up begins.
    static inline App_State appstate = App_State::None;
    /// Loading at start-up, then UI or Playing as the toolbar, the input gate and the cursor set it; nothing reads it.
    static inline RunState currentState = RunState::Loading;
    /// The family of models on the screen, which chooses the input paths; set by each scene start, courseware page and
    /// exam question, and by the cursor.
    static inline ModleChoose currentModle = ModleChoose::MainModel;
    /// The gesture under way; set by the picker, Null between touches.
    static inline FingerState CurrentFingerState = FingerState::Null;
    /// Whether a picked structure's note is shown; the picker's switch toggles it, and it holds for the whole run.
    static inline bool isShowExpPanel = true;
    /// Whether the host asked for the tablet's layout; false at start-up, set by the scene dispatcher.
    static inline bool isRotateScreen = false;
    /// The parts of the motion-anatomy model; gathered by the motion muscles the first time they are needed.
    static inline std::vector<Handle<Node>> modelAndChild;
    /// The picked label model, and the one before it; set by the picker on each pick.
    static inline Handle<Node> currentGameobject;
    static inline Handle<Node> lastGameobject;
    /// The chosen label row. A click on a row first lets go of `LastSignElement`, the row chosen before, and then
    /// makes the clicked row both.
    static inline Handle<SignElement> ThisSignElement;
    static inline Handle<SignElement> LastSignElement;
    /// The numbered labels' list, set when it is created; null once its scene is gone.
    static inline Handle<ShowSignModel> showSignModel;
    /// The split mode of the model scene, set when it is created; null once its scene is gone.
    static inline Handle<SplitMode> splitmode;
};

/// Switches of the start-up. Nothing writes them, so each holds its value for the whole run.
struct MainConfig {
    /// Whether the data manager fetches the tables when the device is online.
    static inline bool isFetchDb = true;
    /// Whether the resource step downloads what is missing.
    static inline bool isDownloadModel = true;
    /// Whether the bookmark panel saves a fixed state in place of a member's bookmark.
    static inline bool isSaveFixBookmarkMode = false;
};

}  // namespace tamri
