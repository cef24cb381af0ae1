#pragma once

#include "courseware/elements/element.hpp"
#include "courseware/model_record.hpp"
#include "engine/render/camera.hpp"
#include "views/scene_command.hpp"

namespace tamri {

class PPTAniPanelControl;

/// A live 3D scene in a rectangle of the page: structures, mask labels or a numbered label model; in the presenter also
/// an animated model from an old package.
///
/// The timed player replays what was recorded for the page (model_replay.cpp). While it is paused the learner may
/// explore, and when it goes on the scene is put back. The presenter makes that record (model_recording.cpp).
class ModelController : public BaseController {
public:
    /// That of the page which was entered last.
    static inline Handle<ModelController> instance;
    /// On while the model's tools are out: where they lie, what is behind the model, and the mini-map.
    static inline Handle<Camera> ModelUICam, ModelBgCam, LittleMapCam;
    /// The mask labels of the current page, if it has any.
    static inline Handle<Node> tmp_sign_new_cvs;

    ModelElement* me = nullptr;
    Prefab mask_labels;  ///< made anew, under the pool's `sign_new_cvs`, for each page that has such labels
    std::function<PPTAniPanelControl&()> animation_panel;

    bool isEnd = true;  ///< the page is not on show, or its model did not load
    bool isPageRecording = false;

    void InitCompent(int page) override;
    void Init() override;
    void Do(float time) override;
    void Pause() override;
    void Begin() override;
    void GoDie(float time) override;
    void InitRect(ElementBaseClass geometry) override;
    void DoAnimation(const PPTAnimation& ani) override;
    void QuicklyComeIntoBowl(const pugi::xml_node& page) override { write_times(page, "Model", *me); }

    /// Adds an operation to the recording, if one is being made.
    static void addAction(RecordAction recordAction, const std::string& pms);
    void ToggleCurrentPageRecord();
    /// Writes the recording, if there is one. An earlier file is kept under a dated name.
    void writeRecordDoc();

    /// The content with mask labels that has replaced a numbered label model, or "". Throws if the map is damaged.
    static std::string successor_of(const std::string& modelId);

    static void SetModelCam(bool active);
    /// Takes the three cameras from the pool.
    static void resetCamera();

    bool receive(std::string_view message, const std::any& argument) override;

private:
    static constexpr float kFieldOfView = 10;

    /// What a PlayerCommand leaves out, and the rest of the replay relies on.
    struct Selection {
        std::vector<Handle<Model>> structures;
        bool locked = false;
    };

    void loadModel();
    void loadSceneModels();
    void load_mask_labels(const std::string& content_id);
    void load_numbered_labels(const std::string& structure_name);
    bool is_animation() const;
    void loadPPTAni();
    void close_animation_panel();
    void reset_tools() const;
    bool on_view() const;
    std::string record_path() const { return page_file(pageNum, me->fileName); }

    void RecordStart();
    void play(float time);
    void RecordPlaying(float time);
    void return_to_pause(PlayerCommand& paused);

    void record_pulse(float time);

    bool isNewSign = false;
    bool has_structures_ = false;  ///< a numbered label model and an animation have no model manager
    float w = 0, h = 0;            ///< in pixels
    Handle<PPTAniPanelControl> pac;

    std::vector<RecordItem> tempRis;
    std::size_t recordUpdate = 0;  ///< the next of them to replay
    std::optional<PlayerCommand> playerCommand;
    Selection selection_at_pause_;

    std::optional<RecordDoc> rd;
    std::vector<RecordItem> tempRecordQueue;
    float slideTime = 0;
    Vec3 lastCamPos{0}, lastCamParentRot{0};
};

}  // namespace tamri
