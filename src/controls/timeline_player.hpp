#pragma once

#include <array>

#include "engine/animation/players.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

class CameraCtl;

/// Plays the timeline of a movement, whole or in one of its two stages. It advances the time itself, so that speed,
/// bounds and looping stay in its hands. Until `Init` it does nothing.
class TimelineControll : public Component {
public:
    static inline Handle<TimelineControll> instance;

    Handle<TimelinePlayer> timeLine;
    float frame = 30;      ///< frames a second
    float stageFrame = 0;  ///< where the second stage begins

    Handle<ui::Slider> AnimationSlide;
    Prefab marker_template;  ///< marks the start of the second stage on the slider
    std::array<Handle<ui::Button>, 2> stageButton;
    Handle<ui::Button> cycleButton;
    std::array<Handle<Node>, 2> playAndPauseButton;
    Handle<CameraCtl> cameraCtl;

    /// Starts playing. Throws Error if there is no timeline, or it has no length.
    void Init();
    /// Rewinds.
    void close() { go_to(0); }

    void startplay();
    void Pauseplay();
    void clickSliderDown();
    void clickSliderUP();
    void SlideControll() { go_to(AnimationSlide->value() * timeLength()); }
    /// Plays stage 1 or 2; or, if that is the range already, the whole timeline.
    void SelectStage(int num);
    void cycle();
    /// Shows the play button, or the pause button.
    void isshowplay(bool isshow);

    void awake() override { instance = this; }
    void update() override;

private:
    float timeLength() const { return timeNode.back(); }
    bool ready() const { return timeLength() > 0; }
    void go_to(double time);

    std::array<float, 3> timeNode{};  ///< start, stage boundary, end
    // The range that is played.
    float stageTime = 0;
    float endtime = 0;
    float speed = 1;
    bool isCycle = false;
    bool isover = false;
    bool isDragSlider = false;
};

}  // namespace tamri
