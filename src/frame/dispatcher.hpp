#pragma once

#include <sigc++/signal.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loading_panel.hpp"
#include "core/records.hpp"
#include "data/download.hpp"
#include "frame/content_kinds.hpp"

namespace tamri {

struct SceneRequest;

/// How far the dispatcher has come with a content. It rests in Init and Loop.
enum class AppOperState {
    Init,
    Download,
    Downloading,
    AssetLoad,
    AssetLoading,
    UpdateData,
    UpdataDating,
    UnZip,
    UnZiping,
    Apprun,
    LoadScene,
    Appruning,
    Loop
};

/// The dispatcher, in the scene between two contents. It turns the host's App record into a running scene: it fetches
/// the content's own resource (resource_check.cpp), loads the archives that it needs, and loads its scene.
class AppOpera : public Component {
public:
    /// The member who logs in to the class room.
    struct MyClass {
        std::string quvoMemberId;
        std::string mbEmail;
        std::string mbTell;
    };

    static inline Handle<AppOpera> Instance;
    static AppOperState OperaStatus;
    static std::optional<MyClass> myClass;
    /// The folders of the kinds' resources. Each ends in "/".
    static std::string model_path, sign_path, sign_ssp_path, acu_path, QA_path, game_path;

    /// Covers that are raised before a lesson's scene.
    std::vector<Handle<Node>> BlackPanels;
    /// Why a content could not be opened, for the learner; empty when the next one is begun.
    sigc::signal<void(const ui::Phrase& notice)> noticed;

    /// Takes an App or a MyClass record in place of whatever it was doing. Throws Error if `text` is not JSON.
    void Get_app(const std::string& text);
    /// Throws Error for an id or a version that would lead out of its folder, or a version that is no number.
    void Get_app(App app);
    void GoMyClass();
    void Load_Scene(std::string scene_name, bool showProgress);

    /// Gives up the content that is being opened.
    void CancelDownload();
    void exitSceneSwitch();

    static void SetOperaToLoop() { OperaStatus = AppOperState::Loop; }
    static void SetOperaToRuning() { OperaStatus = AppOperState::Appruning; }
    /// Turns the screen on its side for "true", and upright for anything else.
    static void GetPad(std::string_view device_msg);
    static void ReadModelAgain();
    /// Names and makes the kinds' folders.
    static void prepare_folders();

    void awake() override { Instance = this; }
    void on_enable() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    // dispatcher.cpp
    const ContentKind& kind() const { return content_kind(this_app->app_type); }
    void stop_work();
    void fail(const ui::Phrase& notice);
    void show_title(ui::Phrase title);
    void show_share(float value);
    void begin_asset_load();
    std::vector<Download_Tamri_info> cacaulte_load_list() const;
    Task<> load_assets_A(std::vector<Download_Tamri_info> load_list);
    void open_scene();
    Task<> load_scene(std::string scene_name, bool showProgress);

    // resource_check.cpp
    void CheckAssetAB(const std::string& ab_path, const std::string& app_version, bool CancelDownload);
    void check_versioned(const VersionedName& name);
    void check_lesson(VersionedName& name);
    void check_pathology(const VersionedName& name);
    Task<> DownLoadSignGroup(std::string resource_path, std::string tartget_path);
    void DownLoad_complete();
    void download_error(const std::exception& error);
    Task<> update_app_fix();
    Task<> CombineDbWithName(std::string table_name, int tab_count);
    void MedicalLoad();

    Handle<ShowProgress> show_progress;
    SharedApp this_app;
    std::optional<VersionedName> versioned_;  ///< of the content's own resource, if it has one
    HttpDownLoad download_;
    bool is_download_file = false;
    bool stalled_ = false;  ///< on a kind that is not known
    std::shared_ptr<SceneRequest> _async;
};

BOOST_DESCRIBE_STRUCT(AppOpera::MyClass, (), (quvoMemberId, mbEmail, mbTell))

}  // namespace tamri
