#include "courseware/driver.hpp"

#include <algorithm>

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "courseware/pool.hpp"
#include "engine/base/per_run.hpp"
#include "engine/os/host_requests.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"

namespace tamri {

int PPTController::pageNum = 0;
bool PPTController::isExecuted = false;
bool PPTController::isDrawNLEnable = true;
bool PPTController::isDrawPLEnable = false;

namespace {

const PerRun kDriver{PPTController::pageNum, PPTController::isExecuted, PPTController::isDrawNLEnable,
                     PPTController::isDrawPLEnable};

PPTStatus& status() {
    return PPTGlobal::pptStatus;
}

bool tapped() {
    const auto& touches = input().touches();
    return input().button_pressed(0) || (touches.size() == 1 && touches[0].phase == TouchPhase::Began);
}

bool is_own_program() {
    return presenting() || PPTGlobal::PPTEnv == PPTEnvironment::LumeoPlayer;
}

}  // namespace

void PPTController::awake() {
    Instance = this;
    NavigationButtonListener::controller = node();
}

void PPTController::start() {
    if (!presenting()) PPTInit();
}

void PPTController::on_destroy() {
    frame_clock().scale = 1;
}

void PPTController::PPTInit() {
    GameFrame = pageNum = 0;
    slideTime = AccumilatedTime = totalTime = 0;
    currentSlideObj = nullptr;
    currentSlide = nullptr;
    if (is_own_program()) quitText->set_text({"是否退出?", "Do you want to quit?"});
    show_exit_dialog(false);
}

void PPTController::PPTEnd() {
    GameFrame = 0;
    slideTime = 0;
    currentSlide = nullptr;
}

bool PPTController::receive(std::string_view message, const std::any& argument) {
    if (message == "ControllerInit") {
        ControllerInit();
    } else if (message == "navButtonSelect") {
        navButtonSelect(std::any_cast<int>(argument));
    } else if (message == "PausePlaying") {
        PausePlaying();
    } else if (message == "goOn") {
        if (!exit_dialog_shown()) goOn();
    } else if (message == "PPTInit") {
        PPTInit();
    } else if (message == "PPTEnd") {
        PPTEnd();
    } else {
        return false;
    }
    return true;
}

void PPTController::send(std::string_view name, const std::any& argument, bool only_current_page) {
    if (!only_current_page) {
        node().broadcast(name, argument);
    } else if (currentSlideObj) {
        VqaTopCanvas->broadcast(name, argument);  // an open question lies there, and is still the page's
        currentSlideObj->broadcast(name, argument);
    }
    paintPenCanvas->broadcast(name, argument);
}

// Pages

void PPTController::ControllerInit() {
    pageNum = 0;
    changeSlide();
    loadCanvas->set_active(false);
}

bool PPTController::next_page_ready() const {
    const int awaited = std::min(pageNum + 2, PPTGlobal::SLIDE_SUM);
    return presenting() || pageNum >= PPTGlobal::SLIDE_SUM || PPTResourcePool::is_ready(awaited);
}

void PPTController::suspend() {
    if (status() == PPTStatus::play) Broadcast("Pause", true);  // the sound stands still with the clock
    status() = PPTStatus::suspend;
    ShowLoadPauseCanvas(true);
}

void PPTController::changeSlide() {
    if (!next_page_ready()) return suspend();
    ShowLoadPauseCanvas(false);
    leave_page();
    if (pageNum <= PPTGlobal::SLIDE_SUM) return enter_page();

    frame_clock().scale = 1;
    status() = PPTStatus::pause;
    Broadcast("GoDie", true);
    ExitButton();
}

void PPTController::leave_page() {
    DebugLog::DebugLogInfo(fmt::format("change num:{}", pageNum));
    pool->show_page_on_slider(pageNum);
    frame_clock().scale = 0;
    GameFrame = 0;
    status() = PPTStatus::change;
    slideTime = 0;
    Broadcast("GoDie", true);
    pageNum = std::min(pageNum, PPTGlobal::SLIDE_SUM) + 1;
}

void PPTController::enter_page() {
    guarded("entering a page", [this] {
        Node& page = *PPTResourcePool::slideObjs.at(pageNum);
        // Pages lie a screen apart, but the window may have grown since they were placed.
        if (currentSlideObj) ui::Box::of(*currentSlideObj).set_opacity(0);
        ui::Box::of(page).set_opacity(1);
        currentSlideObj = page;
        currentSlide = PPTResourcePool::slides.at(pageNum);
        totalTime = currentSlide->totalTime;
        Broadcast("Init", true);
        basePanel->set_local_position({-Vec2(PPTResourcePool::slidePoss.at(pageNum)), basePanel->local_position().z});
    });
    frame_clock().scale = 1;
    status() = PPTStatus::play;
}

void PPTController::navButtonSelect(int i) {
    VqaTopCanvas->broadcast("closeVqa");
    topCanvas->broadcast("changeButtonColor", i);
    pageNum = i - 1;
    topCanvas->set_active(false);
    VqaTopCanvas->set_active(false);
    changeSlide();
}

void PPTController::lastSlide() {
    if (pageNum <= 0) return;
    topCanvas->set_active(false);
    PageSliderCanvas->set_active(true);
    navButtonSelect(std::max(1, pageNum - 1));
}

void PPTController::nextAni(bool) {
    topCanvas->set_active(false);
    PageSliderCanvas->set_active(true);
    VqaTopCanvas->broadcast("closeVqa");
    changeSlide();
}

// Every frame

void PPTController::update() {
    if (any_key_pressed({Key::Home, Key::Escape})) ExitButton();
    const bool waiting = status() == PPTStatus::suspend || status() == PPTStatus::loading;
    failureCanvas->set_active(waiting && pool->download_failed() && !exit_dialog_shown());
    if (status() == PPTStatus::suspend) PuaseLoadCanvas->set_active(!pool->download_failed());
    if (exit_dialog_shown()) return;

    if (status() == PPTStatus::play || status() == PPTStatus::pause) read_keys();
    if (status() == PPTStatus::play) {
        play();
    } else if (status() == PPTStatus::suspend && next_page_ready()) {
        ShowLoadPauseCanvas(false);
        Broadcast("Begin", true);
        status() = PPTStatus::play;
    }
}

bool PPTController::any_key_pressed(std::initializer_list<Key> keys) {
    return std::ranges::any_of(keys, [](Key key) { return input().key_pressed(key); });
}

void PPTController::read_keys() {
    if (any_key_pressed({Key::Left, Key::PageUp})) {
        lastSlide();
    } else if (any_key_pressed({Key::Return, Key::Right, Key::Down, Key::PageDown})) {
        nextAni(true);
    } else if (any_key_pressed({Key::Up})) {
        nextAni(false);
    }
}

void PPTController::play() {
    PageSliderCanvas->set_active(true);
    if (tapped()) return PausePlaying();
    if (slideTime >= totalTime) return changeSlide();
    // By ticks, so that a still page is not drawn anew in every frame.
    PageSlider->set_amount(static_cast<float>(GameFrame) * FrameLength / totalTime);
    advance_clock();
}

void PPTController::advance_clock() {
    AccumilatedTime += frame_clock().delta;
    slideTime += frame_clock().delta;
    // A tick may open a question, which pauses.
    while (AccumilatedTime > FrameLength && status() == PPTStatus::play) {
        Broadcast("Do", true);
        ++GameFrame;
        AccumilatedTime -= FrameLength;
    }
}

// Pausing and leaving

void PPTController::PausePlaying() {
    pool->show_page_on_slider(pageNum);
    Broadcast("Pause", true);
    status() = PPTStatus::pause;
    topCanvas->set_active(true);
    VqaTopCanvas->set_active(true);
    PageSliderCanvas->set_active(false);
    PageBtnPanel->set_active(true);
    topCanvas->broadcast("changeButtonColor", pageNum);
}

void PPTController::hide_menus() {
    VqaTopCanvas->set_active(false);
    topCanvas->set_active(false);
}

void PPTController::goOn() {
    // After the last page the slider stands on it, so it plays again.
    const int chosen = static_cast<int>(pool->slideSlider->value());
    if (chosen != pageNum) return navButtonSelect(chosen);
    VqaTopCanvas->broadcast("closeVqa");
    hide_menus();
    frame_clock().scale = 1;
    Broadcast("Begin", true);
    status() = PPTStatus::play;
}

void PPTController::startButton() {
    goOn();
    topCanvas->set_active(false);
    PageSliderCanvas->set_active(true);
    PageBtnPanel->set_active(true);
}

void PPTController::ExitButton() {
    // With no page to pause, or while the next is waited for, the lesson goes on waiting behind the dialog.
    if (status() == PPTStatus::play || status() == PPTStatus::pause) PausePlaying();
    set_menus_usable(false);
    show_exit_dialog(true);
}

void PPTController::ExitChoice(bool isConfirm) {
    set_menus_usable(true);
    show_exit_dialog(false);
    if (!isConfirm) return;
    if (is_own_program()) {
        guarded("ending the lesson", [this] { node().broadcast("PPTEnd"); });
        return os::request_quit();
    }
    Broadcast("GoDie", true);
    Camera::main()->node().require<XT_AllButton>().Quit(true);
}

void PPTController::BackToSceneSwitch() {
    scenes().load("SceneSwitch");
}

void PPTController::set_menus_usable(bool usable) {
    for (Node* menu : {topCanvas.get(), VqaTopCanvas.get()}) ui::Box::of(*menu).set_takes_input(usable);
}

void PPTController::show_exit_dialog(bool shown) {
    quitCanvas->set_active(shown);
    quitAppPanel->set_active(shown);
}

void PPTController::ShowLoadPauseCanvas(bool isShow) {
    if (isShow) DebugLog::DebugLogInfo("正在缓冲");
    PuaseLoadCanvas->set_active(isShow);
}

void PPTController::qaBack(const ui::Label& text) {
    if (text.text() == "返回") ExitQa();
}

// NavigationButtonListener

void NavigationButtonListener::awake() {
    auto& button = node().require<ui::Button>();
    listen(button.clicked, [this] { Click(); });
    listen(button.entered, [this] {
        if (OnMouseEnter) OnMouseEnter(node());
    });
    listen(button.left, [this] {
        if (OnMouseExit) OnMouseExit(node());
    });
}

void NavigationButtonListener::Click() {
    controller->send("navButtonSelect", index);
}

void NavigationButtonListener::changeButtonColor(int page) {
    constexpr Color kCurrent = rgb(0xE76802);
    // The other pages keep the look of every button; a white tint would leave the image as it is.
    node().require<ui::Button>().set_tint(page == index ? std::optional(kCurrent) : std::nullopt);
    auto* list = node().first_upwards<ui::ScrollView>();
    if (list && page == index) list->reveal(node());
}

void NavigationButtonListener::DestroyButton() {
    if (index != 0) node().destroy();
}

bool NavigationButtonListener::receive(std::string_view message, const std::any& argument) {
    if (message != "changeButtonColor") return false;
    changeButtonColor(std::any_cast<int>(argument));
    return true;
}

}  // namespace tamri
