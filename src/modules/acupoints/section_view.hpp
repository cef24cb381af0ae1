#pragma once

#include "core/loading_panel.hpp"
#include "data/records/camera_pose.hpp"
#include "engine/assets/node_template.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// The archive in the data folder that holds the sections. Child 1 of each of its models is the structure layer.
inline constexpr const char* kSectionArchive = "ar_shexuejiepaoxue";

/// The host's request for a section.
struct AcuAnatomyInfo {
    std::string no;             ///< the name of its model
    std::string camera_params;  ///< a pose as JSON text; may be empty
};
BOOST_DESCRIBE_STRUCT(AcuAnatomyInfo, (), (no, camera_params))

/// Shows a cross-section through an acupoint in place of the body, until it is closed.
class AcuAnatomy : public Component {
public:
    static inline Handle<AcuAnatomy> instance;

    // Set by the scene.
    Handle<ui::Button> AcuAnanomyJGBtn;
    Handle<Node> oldLeftUI, oldRightUI, acuLeftUI;
    Handle<Node> missing_notice;   ///< shown when the view has no section to show
    Handle<ShowProgress> loading;  ///< shown while a section is read

    AcuAnatomyInfo info;
    Handle<Node> acuAnatomyObj;
    bool isAcuAnanomyJG = true;                     ///< the structure layer is shown
    std::optional<camera_params> Oldcamera_Params;  ///< the pose to return to, while the view is open

    void awake() override { instance = this; }

    /// Opens the view, or puts another section into it. `data` is an AcuAnatomyInfo.
    void LoadAcuAnatomy(const std::string& data);
    void ShutAcuAnatomy();
    void ShowOrShutAcuAnaJG();
    static void ChangeCamera(const std::string& camera);
    void saveCamera();
    /// True for the acupoint view's panels, false for the section's.
    void ShowOrShutAcuAnatomyUI(bool isShow);
    /// The archive has been read; `section` is null if it gave no model.
    void setAB(const NodeTemplate* section);

private:
    Task<> read_section(int request);
    void drop_section();
    static void show_body(bool shown);

    int requests_ = 0;  ///< a read that is not the latest is thrown away
};

}  // namespace tamri
