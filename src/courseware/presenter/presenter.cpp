#include "courseware/presenter/presenter.hpp"

#include <filesystem>

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "courseware/pen.hpp"
#include "courseware/pool.hpp"
#include "courseware/presenter/hand_over.hpp"
#include "courseware/presenter/package.hpp"
#include "data/files.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr float kLongHold = 2, kEndTipSeconds = 2;
/// In pixels. A finger that goes further is turning the model.
constexpr float kHoldReach = 30;

bool playing() {
    return PPTGlobal::pptStatus == PPTStatus::play;
}

bool unlock_chord_held() {
    return input().key_held(Key::LeftControl) && input().key_held(Key::LeftAlt) && input().key_held(Key::R);
}

}  // namespace

void Presenter::PPTInit() {
    PPTController::PPTInit();
    HideBaseButton();
    show_recording_buttons();
    toggleDrawLineEnable();
    slideTotaltimes.clear();
}

void Presenter::ControllerInit() {
    pages_as_opened_ = PPTResourcePool::slideDoc.slides;
    PPTController::ControllerInit();
    PPTPlayerFunPanel->set_active(true);
    show_function_panel(false);
}

void Presenter::HideBaseButton() {
    for (Node* part : {PPTPlayerFunPanel.get(), FuntionMenu.get(), rubberButton.get()}) part->set_active(false);
}

void Presenter::show_recording_buttons() {
    RecordButton->set_active(isEnableRecord);
    exportButton->node().set_active(isEnableRecord);
}

// Steps and pages

PPTAnimation* Presenter::currentPPTAnimation() const {
    if (!currentSlide || currentPPTAnimationIndex >= currentSlide->anis.size()) return nullptr;
    return &currentSlide->anis[currentPPTAnimationIndex];
}

void Presenter::nextAni(bool isToClickAni) {
    while (PPTAnimation* step = currentPPTAnimation()) {
        if (!isToClickAni && lastExecuteTime <= step->waittime) return;
        step->slideTime = slideTime;
        isExecuted = false;
        BroadcastAni(*step, "DoAnimation", true);
        // Waiting for an element that the page does not have would hold the presenter here for good.
        if (!isExecuted) DebugLog::DebugLogInfo(fmt::format("no element ran step {} of page {}", step->id, pageNum));
        lastExecuteTime = 0;
        ++currentPPTAnimationIndex;
        // A click hurries through the steps that would have come by themselves.
        if (!isToClickAni || step->type != PPTActionType::noClick) return;
    }
    PPTController::nextAni(isToClickAni);
}

void Presenter::changeSlide() {
    if (isPageRecording) return ToggleCurrentPageRecord();
    if (currentSlide) slideTotaltimes[currentSlide->pageNum] = slideTime;
    VqaTopCanvas->broadcast("closeVqa");
    leave_page();
    if (pageNum > PPTGlobal::SLIDE_SUM) {
        pageNum = PPTGlobal::SLIDE_SUM;
        end_tip_.cancel();
        end_tip_ = run(show_end_tip());
    }
    currentPPTAnimationIndex = 0;
    lastExecuteTime = 0;
    enter_page();
    pool->show_page_on_slider(pageNum);
}

Task<> Presenter::show_end_tip() {
    endTipPanel->set_active(true);
    co_await real_seconds(kEndTipSeconds);
    endTipPanel->set_active(false);
}

void Presenter::navButtonSelect(int i) {
    if (isPageRecording) return ToggleCurrentPageRecord();
    show_function_panel(false);
    PPTController::navButtonSelect(i);
}

void Presenter::update() {
    if (!isEnableRecord && PPTGlobal::pptStatus != PPTStatus::initial && unlock_chord_held()) {
        isEnableRecord = true;
        show_recording_buttons();
    }
    if (!playing() && PPTGlobal::pptStatus != PPTStatus::pause) return;
    if (exit_dialog_shown() || askSavePanel->active()) return;
    if (any_key_pressed({Key::Escape, Key::Home})) return ExitButton();
    if (held_long() || input().key_pressed(Key::Tab)) toggleFuntionPanel();
    if (playing()) read_step_keys();
    if (!playing()) return;
    advance_clock();
    lastExecuteTime += frame_clock().delta;
}

void Presenter::read_step_keys() {
    const PPTAnimation* step = currentPPTAnimation();
    if (any_key_pressed({Key::Left, Key::Up, Key::PageUp})) {
        lastSlide();
    } else if (any_key_pressed({Key::Return, Key::Right, Key::Down, Key::PageDown})) {
        nextAni(true);
    } else if (step && step->type == PPTActionType::noClick) {
        nextAni(false);
    }
}

/// True once for each hold.
bool Presenter::held_long() {
    if (input().touches().size() != 1) return false;
    const Touch& touch = input().touches().front();
    if (touch.phase == TouchPhase::Began) {
        touch_start_ = touch.position;
        time = 0;
    }
    if (time > kLongHold) return false;
    const bool resting = glm::distance(touch.position, touch_start_) < kHoldReach;
    time += resting ? frame_clock().real_delta : 2 * kLongHold;
    return resting && time > kLongHold;
}

// The function panel

void Presenter::toggleFuntionPanel() {
    PPTDrawLineController& pen = *PPTDrawLineController::instance;
    if (isDrawPLEnable) pen.ClearAllLine();
    rubberButton->set_active(true);
    pen.isClear(*rubberButton);
    if (function_panel_open()) return goOn();
    show_function_panel(true);
    PausePlaying();
    frame_clock().scale = 0;
}

void Presenter::show_function_panel(bool open) {
    for (Node* part : {FuntionMenu.get(), topCanvas.get(), PauseButtonObj.get(), exitButtonObj.get()}) {
        part->set_active(open);
    }
    SwitchLeft->set_active(!open);
    SwitchRight->set_active(!open && right_switch_wanted);
}

void Presenter::PausePlaying() {
    PPTController::PausePlaying();
    topCanvas->set_active(function_panel_open());
}

void Presenter::toggleDrawLineEnable() {
    isDrawNLEnable = true;
    isDrawPLEnable = false;
}

void Presenter::toggleDrawNLEnable() {
    isDrawNLEnable = false;
    isDrawPLEnable = true;
}

void Presenter::ExitChoice(bool isConfirm) {
    PPTController::ExitChoice(isConfirm);
    if (isConfirm) {
        HideBaseButton();
    } else if (!function_panel_open()) {
        goOn();
    }
}

void Presenter::exieApp() {
    os::request_quit();
}

// Recording and export

void Presenter::ToggleCurrentPageRecord() {
    if (!isPageRecording) {
        DebugLog::DebugLogInfo(fmt::format("StartCurrentPageRecord:{}", pageNum));
        navButtonSelect(pageNum);
        // Each play stamps the times of the steps it reaches into the elements. Those of an earlier play are not what
        // this recording did.
        const auto opened = std::ranges::find(pages_as_opened_, pageNum, &Slide::pageNum);
        if (currentSlide && opened != pages_as_opened_.end()) restore_element_times(*currentSlide, *opened);
        report({});
        isPageRecording = true;
    } else {
        isPageRecording = false;
        slideTotaltimes[pageNum] = slideTime;
        // Whatever way to another page ended the recording may have put the menu away.
        show_function_panel(false);
        toggleFuntionPanel();
        set_menus_usable(false);
        askSavePanel->set_active(true);
    }
    Broadcast("ToggleCurrentPageRecord", true);
}

void Presenter::SaveCurrentPageRecord() {
    const bool saved = guarded("saving the page's recording", [this] {
        ++saves_;
        note_unexported_saves(true);
        paintPenCanvas->broadcast("savePoints", pageNum);
        currentSlideObj->broadcast("writeRecordDoc", slideTime);
        WriteResult(pageNum, slideTotaltimes[pageNum]);
    });
    if (!saved) report({"保存失败！", "The recording could not be saved."});
    cancleSaveRecord();
}

void Presenter::cancleSaveRecord() {
    askSavePanel->set_active(false);
    set_menus_usable(true);
}

void Presenter::report(ui::Phrase status) {
    saveWaitPanelText->node().set_active(status != ui::Phrase());
    saveWaitPanelText->set_text(std::move(status));
}

void Presenter::StartExport() {
    report({"正在导出录制文件", "Exporting the recording"});
    exportButton->set_interactable(false);
    run([this]() -> Task<> {
        co_await next_frame();
        ui::Phrase outcome{"导出完成！", "The lesson has been exported."};
        try {
            co_await export_lesson();
        } catch (const std::exception& failure) {
            DebugLog::DebugLogInfo(failure.what());
            outcome = {"导出失败！", "The lesson could not be exported."};
        }
        co_await next_frame();
        exportButton->set_interactable(true);
        report(outcome);
    });
}

Task<> Presenter::export_lesson() {
    write_file(PPTGlobal::PPTPath + "control.xml", merge_recorded_pages());
    const std::string& exportPath = settings().desktop.exportPath;
    const std::string name = fs::path(PPTGlobal::PPTPath).parent_path().filename();
    const std::string package = exportPath + name + std::string(kPackageSuffix);
    fs::create_directories(exportPath);
    // An earlier export of the lesson is kept, as an earlier saved page is.
    if (fs::is_regular_file(package)) {
        keep_aside(package,
                   exportPath + name + PublicTools::getTime("_yyyy_MM_dd_HH_mm_ss") + std::string(kPackageSuffix));
    }
    const int saves = saves_;
    const bool zipped = co_await on_worker(
        [folder = PPTGlobal::PPTPath, package] { return Tamri_DirFiles::ZipDirectory(folder, package); });
    if (!zipped) throw Error("cannot write {}", package);
    // A page saved while the lesson was packed may not be in the package.
    if (saves == saves_) guarded("noting the export", [] { note_unexported_saves(false); });
    guarded("handing the lesson to the player", [&] { OpenLumeoPlayer(exportPath, name); });
}

}  // namespace tamri
