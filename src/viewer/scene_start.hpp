#pragma once

#include <sigc++/signal.h>

#include "core/global_state.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

class SceneModels;

/// Starts a viewer scene for the current content: makes its model manager, loads the archives that it lacks, drives
/// PublicClass::appstate up to Running, and then goes to whatever the host asked to see first.
///
/// The states are in scene_start.cpp, the archives in scene_loading.cpp, and the jumps in entry_jumps.cpp.
class ChooseModel : public Component {
public:
    static inline Handle<ChooseModel> instance;
    /// The canvas of the label modules: that of `ssp_ui`, or one that a lesson's model page puts here.
    static inline Handle<Node> RaycastInCanvas;

    /// Where the modules of the higher storeys come in. Connect in `awake`, or while the scene is built.
    struct Signals {
        /// Scene start of the kind "sign": load the label model, and then set Running.
        sigc::signal<void(const std::string& nounNo, const std::string& xml_path)> label_model_wanted;
        /// The structures of the kind "animation" are registered; `model` is the first that is shown, if any.
        sigc::signal<void(const std::string& database, Node* model, const std::string& timeline)> motion_ready;

        // The first running frame, in this order; the host is told "title" after the second.
        sigc::signal<void()> bookmark_baseline_wanted;  ///< "model", "medical" and "medical_part"
        sigc::signal<void()> ar_object_wanted;          ///< the content "TSXW01"
        sigc::signal<void()> trigger_skin_wanted;       ///< "new_cfd"
        sigc::signal<void()> acupoints_wanted;          ///< "acu"
        sigc::signal<void()> pathology_buttons_wanted;  ///< "medical" and "medical_part"

        /// Choose the trigger point of that name, and answer true; false while the points are not loaded.
        sigc::signal<bool(const std::string& name)> trigger_point_jump;
        /// Click the row of that name and show the explanation: in the label list ("sign_new"), or for "sign_acu" in
        /// the meridian list (content "AA0100000") or the acupoint list.
        sigc::signal<void(const std::string& name)> label_jump, meridian_jump, acupoint_jump;

        /// From LoadBookmark: restore the saved state in that file.
        sigc::signal<void(const std::string& path)> saved_state_wanted;
    };
    static Signals signals;

    // Set by the scene, as far as it has them. The content's kind decides which are switched on.
    Handle<Node> model_ui;
    Handle<Node> sign_ui;
    Handle<Node> ssp_ui;  ///< a canvas
    Handle<Node> ssp_ctrl;
    Handle<Node> sign_new_ctrl;
    Handle<Node> acu_ctrl;  ///< switched on only once the structures are registered

    Handle<SceneModels> temp;  ///< the manager that it made
    std::vector<Download_Tamri_info> load_list;
    int load_count = 0;  ///< how many of them have ended

    /// Loads, once, the archives that an acupoint content left out at first; `callback` runs when the scene runs again.
    void LoadSecond(std::function<void()> callback = {});
    /// Works out `load_list`, and on a device with little memory evicts what the scene does not need.
    void cacaulte_load_list(bool isFirst);
    /// Evicts the archives beyond the limit.
    static void UnloadAbAssets();
    /// Whether the catalogue puts the archive into the first stage.
    static bool IsFirst(const Download_Tamri_info& item);

    /// Whether the pointer is over the label canvas.
    static bool CheckGuiRaycastObjects();
    static void LoadBookmark(const std::string& path) { signals.saved_state_wanted(path); }
    /// The model names of the acupoint list in a database.
    static std::vector<std::string> GetInintModelList(const std::string& db_path);
    /// Calls `click` for a label; a second later it shows `panel` and reads the rig back as upside down.
    void onclick(const std::function<void()>& click, const Handle<Node>& panel);

    void awake() override;
    void start() override;
    void update() override;

private:
    void create_manager();
    void InitData(const std::string& nounNo);
    void begin_loading(const std::string& nounNo);
    void start_registration_run();
    void isInitDown(bool result);
    void start_finish();
    void AsyncLoadDown();
    void announce_running();
    void tell_if_incomplete();

    void StartAssetLoad();
    void load_stage(bool isFirst);
    Task<> load_archives();

    void note_jumps();
    void run_jumps();
    bool jump_to_tissue();
    bool jump_to_structure();
    void ShowNewSignModel();

    bool hasNewModelLoaded = false;  ///< an archive has ended since the last registration run
    bool isLastScDown = true;        ///< no registration run is under way
    bool isSendTittle = true;        ///< the first running frame is still to come
    bool isSecondDone = false;
    bool archive_failed_ = false;
    std::function<void()> secondCallback;

    // Jumps that are still to be made.
    bool isShowSignModel = false;
    bool isShowTissueModel = false;
    bool isShowNewSignModel = false;
    bool isSelectCFD = false;
};

}  // namespace tamri
