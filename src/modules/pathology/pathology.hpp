#pragma once

#include <optional>

#include "data/records/camera_pose.hpp"
#include "data/records/modules.hpp"
#include "engine/scene/node.hpp"

namespace tamri {

/// Shows a pathology in either of two ways: within the body, as a record from the host describes it, or as a separate
/// model in the body's place.
class PathologyControll : public Component {
public:
    static inline Handle<PathologyControll> instance;

    /// Asks for a separate model.
    struct msg {
        std::string pat_no;  ///< its name in the content's pathology archive
        std::string camera_params;
        BOOST_DESCRIBE_CLASS(msg, (), (pat_no, camera_params), (), ())
    };

    // Set by the scene.
    std::vector<Handle<Node>> restUI;  ///< hidden while a pathology is shown
    std::vector<Handle<Node>> MainUI;  ///< hidden while a separate model is
    Handle<Node> searchPathologyBtn, clickVideoButton, searchPartBtn, spiltBtn;
    std::string modelName, str;  ///< the model and the record that the authoring keys work with

    Handle<Node> pathologyModel;

    /// Shows the buttons that go with the content's kind.
    void ShowPathologyUI();
    void ClickSearchPathology();

    /// `record` is the JSON of a `pathology`.
    void ShowPathology(const std::string& record);
    void ClosePathology();

    /// `name` is the JSON of a `msg`.
    void showModel(const std::string& name);
    void ShowMainModel();
    /// Also while the model is on its way, or turned out to be missing.
    bool body_is_away() const { return Oldcamera_Params.has_value(); }
    /// Of the current content.
    static std::string archive_path();

    void awake() override;
    void update() override;

private:
    void reopen_closed_structures();
    void clear_stage();
    Task<> load_separate_model(msg wanted);
    void store_model_pose() const;
    void allow_picking();

    std::optional<pathology> patMsg;
    bool shows_record_ = false;
    bool ischaifen = false;  ///< the split mode before the body went
    std::optional<camera_params> Oldcamera_Params;
};

}  // namespace tamri
