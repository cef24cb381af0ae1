#pragma once

#include <sigc++/signal.h>
#include <array>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// For the references that a scene may leave empty.
inline void show_if_present(Node* node, bool shown) {
    if (node) node->set_active(shown);
}

/// What the buttons of a model scene do, and the panels that they open. It sits on the main camera.
/// A scene sets the references that it has; an operation skips those that it lacks.
class XT_AllButton : public Component {
public:
    static inline Handle<XT_AllButton> Instance;
    /// The pen is out, and the camera keeps still.
    static inline bool isPrintMode = false;

    // The resting heights of the explanation panel, and of the exit panel while it is away.
    static constexpr float kExplainRaised = -752, kExplainBesideMenu = -993, kExplainLowered = -1023;
    static constexpr float kExitPanelAway = 1930;

    Handle<ui::Box> bottomButtonGroup;  ///< a grid on a canvas that does not scale by itself
    Handle<Camera> MainCamera;
    Handle<Node> BackPanel;                       ///< the exit panel, with a child "Image"
    Handle<Node> ShareListUI;                     ///< the pen's controls
    std::vector<Handle<Node>> ShareHideBtnGroup;  ///< hidden while the pen is out
    Handle<Node> LeftMenu, RightMenu;
    Handle<ui::Button> ResetBtn, searchBut;
    Handle<Node> mouseEye, mouseImage;  ///< the drag pointer's button, off and on
    Handle<Node> openMu, closeMu;       ///< the multi-selection button, off and on
    Handle<Node> SettingPanel, ExplainPanel, BookMarkPanel, helpPanel;
    Handle<Node> SignModelUi, MainMenuUI, SignListPanel, SignExplain;
    Handle<Node> littlemapObject, logo;
    Prefab MouseUI;
    /// Off and on, for each of hide, hide others, translucent and translucent others.
    std::array<ui::Face, 8> newBottomUI;
    /// Model and label help for a wide screen, then for an upright one. One of them is shown in `helpPanel`.
    std::array<Handle<Node>, 4> help_sprites;

    bool isExplainHide = true;
    bool isShowLeftMenu = true;
    bool isShowRightMenu = true;
    bool isExitPanelDown = false;
    bool help = false;

    /// In `ResetModel`, once the structures and the selection are reset.
    sigc::signal<void()> scene_was_reset;
    /// In `Quit`, while the scene is still whole.
    sigc::signal<void()> quitting;

    void awake() override;
    void start() override;

    // The selection

    void Hide();
    void Translucent();
    void ISO();
    void HideOther();
    void TranslucentOther();
    bool getHide() const;
    void SetHideBtnAndTranslucentBtn();
    void SetHideAndFadeOtherBtn();
    void OpenMultipleModel();
    void ResetMultipleModel();

    // Modes and resets

    void ResetModel();
    void ResetView();
    void EnterOrExitprintingModel(bool isprint);
    void OpenMouseChooseModel();

    // Leaving

    void ExitButtonClick();
    void BackCancel();
    void Quit(bool isback);
    void ExitProgram();

    // Panels

    void BookMarkPanelClick();
    void BookMarkPanelCompleteClick();
    void MenuHideBgLClick();
    void MenuHideBgRClick();
    void CloseRightMenu();
    void OpenRightMenu();
    void ExplainPanelMove() { SetExplainPanelMove(isExplainHide); }
    void SetExplainPanelMove(bool flag);
    void littleMapOpen() { SetLittleMapSwitch(true); }
    void littleMapClose() { SetLittleMapSwitch(false); }
    void SetLittleMapSwitch(bool shown);
    void OpenOrCloseSettingPanel(bool isOpen);
    void HelpButton();
    void CloseHelp();
    void Set_help_sprite(bool isLanScaple);
    void OpenOrCloseSignContentPanel(bool open);
    void ShowSignModelUI();
    void CloseSignModelUI();
    void ExistAtlas();
    void CloseSearch();

    static void SetBtnColor(ui::Button& button, bool isChoose);
    /// Whether the screen is at least as narrow as the design size.
    static bool CompareResolution();
    /// Stretches this node, which is made for the design size, to cover the screen.
    void SetBackgroundSize();

    // Buttons that only tell the host

    void ClickSearch();
    void ClickAR();
    void ClickVideo();
    void ClickHelp();
    void ClickChangeJingmai();

private:
    void show_multi_selection(bool on);
    void show_tool_pair(const char* hide_name, const char* fade_name, int hide_faces, bool hidden, bool faded);

    bool isshowexplane = false;
};

}  // namespace tamri
