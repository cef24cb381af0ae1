#pragma once

#include <sigc++/signal.h>
#include <optional>

#include "data/records/camera_pose.hpp"
#include "data/records/modules.hpp"
#include "engine/assets/node_template.hpp"
#include "modules/shared_steps.hpp"

namespace tamri {

/// The row of the landmark whose marker it is on.
class markboneinfo : public Component {
public:
    Sheet2 row;
};

/// Shows one bone with markers on its landmarks in place of the body, for as long as the host wants.
class NewBone : public Component, public ViewerPanels {
public:
    static inline Handle<NewBone> instance;

    // Set by the scene.
    Handle<Node> searchBtn;
    Handle<Node> boneLeftUI;  ///< this view's own panel

    /// The marker model. Its children are the markers, and last the bone.
    Handle<Node> dingzi;
    std::vector<Handle<Node>> qiu;  ///< the markers, each named by its landmark's number
    std::optional<MarkNoun> mark;

    /// Before the view opens, while the viewer is as it was.
    sigc::signal<void()> opening;
    /// `dingzi` and `qiu` have come, or gone.
    sigc::signal<void()> model_changed;

    /// `data` is JSON with `mark_noun_no` and, to begin with one landmark, `nail_no` and `nail_camera_params`.
    void initmark(const std::string& data);
    /// `data` is JSON with those last two.
    void selectqiuqiu(const std::string& data);
    void CloseBoneMarkers();

    /// Shows the marker of that number alone, from the pose in that text.
    void SeletQiu(const std::string& nail_no, const std::string& pose);
    void changeCamera(const std::string& pose);
    /// The row of the one marker that is shown; null if there are several, or it has none.
    const Sheet2* single_landmark() const;
    /// Goes to that row's pose.
    void changeCamera();

    void awake() override { instance = this; }

private:
    struct Request {
        std::string mark_noun_no;
        std::optional<std::string> nail_no;
        std::string nail_camera_params;
        BOOST_DESCRIBE_CLASS(Request, (), (mark_noun_no, nail_no, nail_camera_params), (), ())
    };

    void ShowBoneMarkers(const std::string& mark_noun_no);
    void saveCamera();
    void setAB(const NodeTemplate& model);
    void centre_model();
    void initshuju();

    Request initmessage;
    Handle<Node> tGO;  ///< at minus the centre of the bone's parts, if it has any
    std::optional<camera_params> Oldcamera_Params;
};

}  // namespace tamri
