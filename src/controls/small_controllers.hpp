#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/ui/controls.hpp"
#include "frame/desktop/window_calls.hpp"

namespace tamri {

/// Tells the host and the console of a button that was pressed.
void announce_click(const char* event);

/// Handles the Home and Escape keys of a model scene, and the desktop's window and display.
class MoudleController : public Component {
public:
    /// What the back key closes before it asks to leave, the panel on top first: each closes its panel if it is open,
    /// and returns whether it was. One key closes one panel.
    std::vector<std::function<bool()>> closes_on_back;
    Handle<Node> littleMan;  ///< scaled with the orientation
    bool is_switch = false;  ///< whether the next `RotateUI` goes to landscape

    void update() override;

    /// Turns the first display, and fills it.
    void RotateUI();
    /// The program's main window. The host made it before the viewer, so there is never a need to wait for it.
    WindowHandle get_process_hwnd(int micro_seconds = 0);
    void set_win_max();

private:
    WindowHandle _hwnd = 0;
};

/// Names the mode that the viewer is in.
class ShowInfo : public Component {
public:
    Handle<Node> area;
    Handle<ui::Label> showTxt;

    void update() override;
};

/// The help, in three pages.
class ShowHelp : public Component {
public:
    static constexpr int kPages = 3;

    Handle<Node> HelpCavas;
    std::array<Handle<ui::Button>, kPages> btn;
    std::array<Handle<Node>, kPages> pages;

    void ShowHelpPanel() { HelpCavas->set_active(true); }
    void CloseHelpPanel() { HelpCavas->set_active(false); }
    void ChangePage(int i);
};

/// Clears the controls off the screen and brings them back, and tells the host.
class UiANIMA : public Component {
public:
    /// Plays the scene's clip of that name on the switch itself.
    std::function<void(std::string_view clip)> anim;
    std::vector<Handle<Node>> models;
    bool isMan = true;  ///< whether they are hidden

    void start() override;

    /// Shows all of them, or hides them.
    void Clickit();
    /// The same, but brings back only those that were shown.
    void Clickit2();

private:
    void show(std::string_view clip, const std::vector<bool>& shown);
    void hide(std::string_view clip);

    std::vector<bool> modelsActive;
};

/// Opens and closes the entrance to the spoken noun library, which is its own node.
class EntranceMoudleController : public Component {
public:
    bool open = false;

    void start() override;
    void SwitchMoudle();
};

}  // namespace tamri
