#pragma once

#include <map>

#include "courseware/driver.hpp"

namespace tamri {

/// The presenter's driver: pages go by steps and not by time, and an author can record them and export the lesson.
///
/// The function panel is the pause menu with the presenter's tools in it. While it is open, time stands still.
class Presenter : public PPTController {
public:
    // Set by the scene.
    Handle<Node> PPTPlayerFunPanel;  ///< what is on screen throughout a lesson
    Handle<Node> FuntionMenu;        ///< the tools of the function panel
    Handle<Node> SwitchLeft, SwitchRight;
    Handle<Node> PauseButtonObj, exitButtonObj;
    Handle<Node> rubberButton;
    Handle<Node> RecordButton;
    Handle<ui::Button> exportButton;
    Handle<ui::Label> saveWaitPanelText;
    Handle<Node> askSavePanel, endTipPanel;

    bool isEnableRecord = false;
    bool isPageRecording = false;
    bool right_switch_wanted = true;
    std::map<int, float> slideTotaltimes;  ///< how long each page was last shown

    void PPTInit() override;
    void ControllerInit() override;
    void changeSlide() override;
    void navButtonSelect(int i) override;
    /// Runs the current step if a click or a key asks for it, or if it is due. After the last one the page changes.
    void nextAni(bool isToClickAni) override;
    void PausePlaying() override;
    void startButton() override { toggleFuntionPanel(); }
    void ExitChoice(bool isConfirm) override;
    void exieApp();

    bool function_panel_open() const { return FuntionMenu->active(); }
    void toggleFuntionPanel();
    /// Chooses the plain pen; and the one of particles.
    void toggleDrawLineEnable();
    void toggleDrawNLEnable();
    void toggleSwitchEnable() { right_switch_wanted = !right_switch_wanted; }
    void HideBaseButton();

    /// Starts the page again and records it; or ends that, and asks whether to save.
    void ToggleCurrentPageRecord();
    void SaveCurrentPageRecord();
    void cancleSaveRecord();
    void StartExport();

    void start() override { HideBaseButton(); }
    void update() override;

protected:
    void hide_menus() override { show_function_panel(false); }

private:
    PPTAnimation* currentPPTAnimation() const;
    bool held_long();
    void read_step_keys();
    void show_function_panel(bool open);
    void show_recording_buttons();
    void report(ui::Phrase status);
    Task<> show_end_tip();
    Task<> export_lesson();

    /// The pages as the lesson's document has them, before any step was stamped into them.
    std::vector<Slide> pages_as_opened_;
    int saves_ = 0;  ///< of pages, in this run
    std::size_t currentPPTAnimationIndex = 0;
    float lastExecuteTime = 0;  ///< since the last step ran
    float time = 0;             ///< for which a finger has rested
    Vec2 touch_start_{0};
    TaskHandle end_tip_;
};

}  // namespace tamri
