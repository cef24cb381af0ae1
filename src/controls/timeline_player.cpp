/*
 * Moves a timeline forward by the frame time and keeps it within the chosen range. Seeking,
 * stepping and dragging all go through `go_to`, which evaluates the timeline only when the time
 * really changes. While the slider is held, `update` stands back and the slider sets the time;
 * otherwise the time sets the slider.
 */
#include "controls/timeline_player.hpp"

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/clock.hpp"
#include "engine/ui/kit.hpp"
#include "viewer/motion_camera.hpp"

namespace tamri {

void TimelineControll::Init() {
    if (!timeLine || timeLine->duration() <= 0) throw Error("The movement has no timeline");
    stageTime = 0;
    endtime = static_cast<float>(timeLine->duration());
    // The stage boundary in seconds, kept within the timeline: frame 90 at 30 frames a second is
    // 3, which puts the marker at a share of 0.25 in a timeline of 12 seconds.
    timeNode = {0, std::clamp(stageFrame / frame, 0.f, endtime), endtime};

    // Anchored, so that it keeps its place when the screen turns.
    const float share = timeNode[1] / endtime;
    console_line(fmt::to_string((share - 0.5f) * AnimationSlide->node().require<ui::Box>().size().x));
    ui::widget(marker_template(AnimationSlide->node())).place([share](ui::Placement& marker) {
        marker.anchor_min.x = marker.anchor_max.x = share;
    });
    // Not through `go_to`, which would skip the evaluation if the time is 0 already.
    timeLine->time = 0;
    timeLine->evaluate();
}

void TimelineControll::go_to(double time) {
    if (!ready() || !timeLine || timeLine->time == time) return;
    timeLine->time = time;
    timeLine->evaluate();
}

void TimelineControll::update() {
    if (!ready() || !timeLine || isDragSlider) return;
    double time = timeLine->time;
    // Only a running timeline loops. One that a drag left beyond the end of the range goes back to
    // the start of the range and stays paused.
    if (time >= endtime && isCycle && speed != 0) time = stageTime;
    isover = time >= endtime;
    if (isover) Pauseplay();
    go_to(isover ? stageTime : time + frame_clock().delta * speed);
    AnimationSlide->set_value_quietly(static_cast<float>(timeLine->time) / timeLength());
}

void TimelineControll::isshowplay(bool isshow) {
    playAndPauseButton[0]->set_active(isshow);
    playAndPauseButton[1]->set_active(!isshow);
    if (!isshow && isover) go_to(stageTime);
}

void TimelineControll::startplay() {
    speed = 1;
    isshowplay(false);
}

void TimelineControll::Pauseplay() {
    speed = 0;
    isshowplay(true);
}

void TimelineControll::clickSliderDown() {
    Pauseplay();
    cameraCtl->isDragSlide = isDragSlider = true;
    SlideControll();
}

void TimelineControll::clickSliderUP() {
    cameraCtl->isDragSlide = isDragSlider = false;
    Pauseplay();
}

void TimelineControll::SelectStage(int num) {
    const bool again = stageTime == timeNode.at(num - 1) && endtime == timeNode.at(num);
    stageTime = again ? timeNode.front() : timeNode[num - 1];
    endtime = again ? timeNode.back() : timeNode[num];
    for (int stage : {1, 2}) stageButton[stage - 1]->set_on(!again && stage == num);
    go_to(stageTime);
    isover = false;
    startplay();
}

void TimelineControll::cycle() {
    isCycle = !isCycle;
    cycleButton->set_on(isCycle);
}

}  // namespace tamri
