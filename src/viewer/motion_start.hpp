#pragma once

#include "controls/timeline_player.hpp"
#include "core/loading_panel.hpp"
#include "engine/ui/box.hpp"
#include "viewer/motion_camera.hpp"
#include "viewer/motion_muscles.hpp"

// The set-up of the motion-anatomy scene, and its two panels.
namespace tamri {

/// The panel that describes the movement. It takes the place of the muscle panel.
class showMessage : public Component {
public:
    Handle<Node> MessageUI;
    Handle<Node> muscleUI;
    Handle<ui::Button> messageButtonImage;
    Handle<ui::Label> messageText, SportsNameText, JointNameText, MaxAngleText;

    void init(const MotorAnatomy& movement);
    void ShowMessage();

private:
    bool isshow = false;
};

/// Folds the muscle panel away to the left, and out again.
class showMuscleUI : public Component {
public:
    static constexpr float kPanelWidth = 302;

    Handle<ui::Box> muscleUI;
    Handle<Node> muscleButton;
    Handle<ui::Icon> muscleButtonIcon;

    void showmuscleUI();

private:
    bool isshow = true;
};

/// Sets the scene up for one movement, once its model is registered.
class LoadAndInit : public Component {
public:
    Handle<TimelineControll> timelineControll;
    Handle<showMode> display;
    Handle<CameraCtl> cameraCtl;
    Handle<showMessage> message;
    Handle<testPlayLoad> loading_film;
    /// Shown if the movement cannot be set up, or cannot be played.
    Handle<Node> failure_notice;
    /// On a wide screen, the design units that the controls take at the bottom (x) and the top (y) of the view; the
    /// moving part is framed in what is left between them.
    Vec2 wide_bars{0, 0};
    Handle<ui::Canvas> canvas;

    /// Whatever fails is logged, and the loading film ends all the same.
    void Init(const std::string& db_path, Node* model, const std::string& timeLine_path);
    /// Lets the screen turn freely again, if it did when the scene started.
    void IsAutoRotation() const;

    void start() override;

private:
    void load_timeline(Node& model, const std::string& path);
    void set_up(const std::string& db_path, Node& model);
    void place(Node& model, const std::string& ModelPosition, const std::vector<std::string>& muscles);
    Vec2 frame_movement(Node& model, const std::vector<std::string>& muscles) const;

    bool isAutoRotation = false;
};

}  // namespace tamri
