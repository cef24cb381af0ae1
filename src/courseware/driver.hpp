#pragma once

#include "courseware/document.hpp"
#include "courseware/stage.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

class PPTResourcePool;

/// Plays the pages that the pool has built: it keeps the page clock, enters and leaves pages, pauses and resumes, and
/// tells the page's elements by named messages. It shares the node "ControllerCanvas" with the pool.
///
/// As it stands it plays by time. The presenter derives from it and overrides the virtual operations.
class PPTController : public Component {
public:
    static constexpr float FrameLength = 0.04f;  ///< of a tick

    static inline Handle<PPTController> Instance;
    static inline Handle<Node> currentSlideObj;
    /// From 1; 0 before the first page, and one more than their number after the last.
    static int pageNum;
    /// Set by the element that ran the step just sent.
    static bool isExecuted;
    /// What the presenter's pen draws: a plain line, a line of particles.
    static bool isDrawNLEnable, isDrawPLEnable;

    // Set by the scene.
    Handle<PPTResourcePool> pool;
    Handle<Node> loadCanvas;
    Handle<Node> PuaseLoadCanvas;  ///< shown while a page is waited for
    Handle<Node> failureCanvas;    ///< shown in its place once that page has failed to arrive
    Handle<Node> topCanvas;        ///< the pause menu
    Handle<Node> VqaTopCanvas;     ///< the question layer
    Handle<Node> paintPenCanvas;
    Handle<Node> quitCanvas, quitAppPanel;
    Handle<ui::Label> quitText;
    Handle<Node> PageSliderCanvas;
    Handle<ui::Panel> PageSlider;  ///< how much of the page has played
    Handle<Node> PageBtnPanel;
    Handle<Node> basePanel;  ///< holds all pages

    Slide* currentSlide = nullptr;
    float slideTime = 0;
    float totalTime = 0;
    float AccumilatedTime = 0;  ///< not yet given out as ticks
    int GameFrame = 0;          ///< ticks since the page was entered

    /// Puts the driver before the first page.
    virtual void PPTInit();
    /// The first page is ready.
    virtual void ControllerInit();
    /// Enters the next page, or waits until it and the one after it are ready.
    virtual void changeSlide();
    virtual void navButtonSelect(int i);
    void lastSlide();
    virtual void nextAni(bool isToClickAni);

    virtual void PausePlaying();
    /// Resumes, or goes to the page on which the page slider stands.
    virtual void goOn();
    virtual void startButton();
    void ExitButton();
    virtual void ExitChoice(bool isConfirm);
    void BackToSceneSwitch();
    virtual void PPTEnd();

    void ShowLoadPauseCanvas(bool isShow);
    void ExitQa() { Broadcast("endQa", true); }
    void qaBack(const ui::Label& text);

    /// Sends a message with the page clock to the current page, or to all pages, and then to the pen.
    void Broadcast(std::string_view name, bool isOnlyCurrentSlide) { send(name, slideTime, isOnlyCurrentSlide); }
    void BroadcastAni(const PPTAnimation& ani, std::string_view name, bool isOnlyCurrentSlide) {
        send(name, ani, isOnlyCurrentSlide);
    }

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;
    bool receive(std::string_view message, const std::any& argument) override;

protected:
    /// Tells the current page that it is left, and counts on.
    void leave_page();
    /// Shows and starts the page `pageNum`.
    void enter_page();
    /// Lets this frame's time pass, and gives the ticks that are due.
    void advance_clock();
    /// Lets the pause menu and the question layer take input, or not.
    void set_menus_usable(bool usable);
    /// What `goOn` does with the menus.
    virtual void hide_menus();
    static bool any_key_pressed(std::initializer_list<Key> keys);
    bool exit_dialog_shown() const { return quitAppPanel->active_in_hierarchy(); }

private:
    void send(std::string_view name, const std::any& argument, bool only_current_page);
    bool next_page_ready() const;
    void suspend();
    void read_keys();
    void play();
    void show_exit_dialog(bool shown);
};

/// The button of one page in the pause menu.
class NavigationButtonListener : public Component {
public:
    static inline Handle<Node> controller;

    int index = 0;  ///< the page's number
    std::function<void(Node&)> OnMouseEnter, OnMouseExit;

    void Click();
    /// Marks the button if `page` is its own.
    void changeButtonColor(int page);
    void DestroyButton();

    void awake() override;
    bool receive(std::string_view message, const std::any& argument) override;
};

}  // namespace tamri
