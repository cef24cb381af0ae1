// "LumeoPlayer" as the presenter has it: a home page, and the tools with which a lesson is shown and recorded.
#include "app/scenes/lesson_scene.hpp"
#include "app/scenes/page_pieces.hpp"
#include "courseware/pen.hpp"
#include "courseware/presenter/home_page.hpp"
#include "courseware/presenter/presenter.hpp"
#include "courseware/presenter/presenter_pool.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;
using ui::Emphasis;

/// Over the empty loading screen, and under the progress of a lesson that opens.
constexpr int kHomeOrder = lesson_order::kLoading + 1;
// Used for both limits of the page's column, so it caps the height as well as the width.
constexpr float kHomeWidth = 1500;
/// Of two dates, one above the other.
constexpr float kTimeWidth = 270;

// Makes one row of the list. `add_file_list` hands this function to the home page, which can then
// make rows without knowing how they look. `list` should already carry its ToggleGroup: the row
// joins the group that it finds there, and rows in the same group belong to one choice.
Node& file_item(Node& list) {
    const auto row = ui::toggle(list, "fileItem", " ", list.get<ui::ToggleGroup>());
    // Restyles the label that the toggle brought with it. Long names get two lines and then
    // shrink, and rich text is off so that a name is shown as plain characters.
    row.node().first_in_tree<ui::Label>()->set_style(
        {.size = kSmallSize, .max_lines = 2, .shrink = true, .rich = false});
    ui::label(row, "Time", {}, {.size = kCaptionSize, .color = kMutedText, .align = ui::Align::End}).width(kTimeWidth);
    return row;
}

// Builds the card and leaves in `home` the parts that a refresh of the list works with: the parent
// of the rows, their group, the function that makes a row, and the panel and text for an empty
// list. No row is made here.
void add_file_list(PPTHomePageController& home, Node& parent) {
    const auto card = ui::card(parent, "Files").grow();
    Node& rows = ui::scroll_view(card, "FileList").grow()->content();
    home.parentTransForm = ui::widget(rows).gap(kGap);
    // The group sits on the same node that becomes the rows' parent, because `file_item` looks for
    // it on the list that it is given.
    home.tg = rows.add<ui::ToggleGroup>();
    home.fileItem = file_item;

    // Floating keeps this panel out of the card's column, so it lies over the list instead of
    // taking a share of its height.
    const auto empty = ui::column(card, "EmptyFilePanel").floating().fill().align(ui::Align::Centre, ui::Align::Centre);
    ui::icon(empty, "EmptyIcon", "folder_open", 2 * kIconSize, kMutedText);
    home.emptyFileText = ui::label(empty, "EmptyFileText", {}, {.color = kMutedText, .align = ui::Align::Centre});
    home.emptyFilePanel = empty;
}

// Deleting takes two steps: the button merely opens the confirmation, and `deleteFile` is called
// from the confirmation's yes. The page holds the button as `deleButton`.
void add_delete_button(PPTHomePageController& home, Node& actions, Node& canvas) {
    const Confirmation texts{.title = {"删除课件", "Delete the lesson"},
                             .question = {"所选vsl文件将从磁盘上删除。", "The package will be deleted from the disk."},
                             .yes = {"删除", "Delete"},
                             .no = {"取消", "Keep"},
                             .emphasis = Emphasis::Danger};
    // Finds the confirmation by name when it runs, since the node does not exist yet when this is
    // written. The name must stay the same as the one passed to `add_confirmation` below.
    const auto close = [&canvas] { canvas.find_below("Delete")->set_active(false); };
    Node& ask = add_confirmation(canvas, "Delete", texts, close, [&home, close] {
        close();
        home.deleteFile();
    });
    home.deleButton = ui::text_button(
        actions, "DeleteButton", {"delete", {"删除", "Delete"}}, [&ask] { ask.set_active(true); }, Emphasis::Danger);
}

// Puts the home page's controller on the pool's own node, but its widgets on a separate canvas,
// which the pool knows as `homePage`. The actions may capture by reference because `home` is
// itself a reference: they refer to the component on the node, not to a local that ends with this
// function.
void add_home_page(PPTResourcePool& pool) {
    auto& home = pool.node().add<PPTHomePageController>();
    Node& canvas = ui::canvas("HomePage", kHomeOrder);
    pool.homePage = canvas;
    // The outer panel fills the canvas with the page colour and so covers what lies beneath; the
    // column inside it holds the content and keeps its distance from the edges.
    const auto page = ui::column(ui::panel(canvas, "Page", kPage).fill(), "Home").fill(ui::Insets::all(2 * kMargin));
    page.max_size(kHomeWidth, kHomeWidth).gap(kMargin);

    const auto header = ui::row(page, "Header").gap(kMargin);
    ui::icon(header, "HomeIcon", "slideshow", 2 * kIconSize, kAccent);
    const auto titles = ui::column(header, "Titles").gap(0).grow();
    ui::title(titles, "HomeTitle", {"课件演示与录制", "Present and record lessons"});
    home.notText = ui::label(titles, "Hint", {}, {.size = kSmallSize, .color = kAccentText});
    ui::text_button(header, "QuitButton", {"logout", {"退出", "Quit"}}, [&] { home.exit(); }, Emphasis::Quiet);

    add_file_list(home, page);
    const auto actions = ui::row(page, "Actions");
    ui::text_button(actions, "RefreshButton", {"refresh", {"刷新", "Refresh"}}, [&] { home.refreshFile(); });
    ui::text_button(actions, "BrowseButton", {"folder_open", {"手动选择", "Browse"}}, [&] { home.browse(); });
    add_delete_button(home, actions, canvas);
    ui::spacer(actions);
    home.playButton = ui::text_button(
        actions, "PlayButton", {"play_arrow", {"播放", "Present"}}, [&] { home.play(); }, Emphasis::Primary);
    ui::label(page, "Keys",
              {"→ 下一步　　← 上一页　　Tab 功能菜单　　鼠标右键 画笔　　Ctrl+Alt+R 启用录制",
               "→ next step      ← previous page      Tab menu      right button pen      Ctrl+Alt+R allow recording"},
              {.size = kCaptionSize, .color = kMutedText, .align = ui::Align::Centre});
}

/// Turns the record button red, with a stop sign, for the length of a recording.
class RecordLamp : public Component {
public:
    // Keeps a reference, so the presenter has to outlive the lamp.
    explicit RecordLamp(const Presenter& presenter) : presenter_(presenter) {}

    // Compares the recording state with the button's face on each update, so nobody has to tell
    // the lamp about a change. The face doubles as memory: when a recording starts, `on` is true
    // and the face's is false, so face and tint are set once; at the next update the two agree and
    // the method returns early.
    void late_update() override {
        // The lamp works on its own node, which must therefore be one with a button.
        auto& button = node().require<ui::Button>();
        const bool on = presenter_.isPageRecording;
        if (button.face().on == on) return;
        button.set_face({.icon = on ? "stop" : "fiber_manual_record", .on = on});
        // An empty optional takes the red away again once the recording is over.
        button.set_tint(on ? std::optional(kBad) : std::nullopt);
    }

private:
    const Presenter& presenter_;
};

/// Small and in the corners, as the audience sees them too.
void add_corner_buttons(Presenter& presenter) {
    // One size for all four buttons, passed on by the helper below.
    constexpr float kSize = 80;
    const auto button = [](Node& parent, const char* name, const char* icon, ui::Action action) {
        return ui::icon_button(parent, name, {icon}, std::move(action)).size(kSize, kSize);
    };
    // One order above the menu's canvas, so these buttons stay in reach over it. The canvas starts
    // hidden, and the presenter gets it as `PPTPlayerFunPanel` to switch it.
    const auto canvas = ui::canvas("PPTPlayerFunPanel", lesson_order::kMenu + 1).hidden();
    presenter.PPTPlayerFunPanel = canvas;
    const auto back = button(canvas, "SwitchLeft", "chevron_left", [&] { presenter.lastSlide(); });
    const auto on = button(canvas, "SwitchRight", "chevron_right", [&] { presenter.nextAni(true); });
    presenter.SwitchLeft = back.at(anchor::kBottomLeft, {kTightGap, kGap});
    // Offsets run rightwards from the anchor, so the right-hand button needs a negative x to stay
    // on the screen, where the left-hand one has a positive x.
    presenter.SwitchRight = on.at(anchor::kBottomRight, {-kTightGap, kGap});

    // Above the page buttons of the function panel.
    const auto dock = ui::column(canvas, "Dock").at(anchor::kBottomLeft, {kTightGap, kTouchSize + 3 * kGap});
    presenter.RecordButton =
        button(dock, "RecordButton", "fiber_manual_record", [&] { presenter.ToggleCurrentPageRecord(); });
    // The lamp goes on the button's node, where it finds the face that it changes.
    presenter.RecordButton->add<RecordLamp>(presenter);
    // The lit state is asked of the presenter, not kept by the button, so it also follows a panel
    // that was opened or closed by other means.
    show_state(*button(dock, "MenuButton", "menu", [&] { presenter.toggleFuntionPanel(); }),
               [&] { return presenter.function_panel_open(); });
}

// Adds the lesson tools to the presenter's top canvas. That canvas must be set, and
// "ContinueButton" and "ExitButton" are looked up on it by name, which is why
// `build_presenter_scene` calls this after the lesson scene and the pause menu.
void add_function_menu(Presenter& presenter) {
    const auto menu = ui::toolbar(*presenter.topCanvas, "FuntionMenu").gap(0);
    // An upright screen has no room for it beside the page's number.
    ui::on_screen_shape(menu, [menu](bool landscape) {
        // Negative y runs down from the top. In landscape the menu is `kMargin` below the edge;
        // upright it moves down by a further button height and `kPadding`.
        menu.at(anchor::kTopLeft, {kMargin, -kMargin - (landscape ? 0 : kIconButtonSize.y + kPadding)});
    });
    presenter.FuntionMenu = menu;
    presenter.PauseButtonObj = presenter.topCanvas->find_below("ContinueButton");
    presenter.exitButtonObj = presenter.topCanvas->find_below("ExitButton");

    show_state(
        *ui::icon_button(menu, "PlainPenButton", {"edit", {"画笔", "Pen"}}, [&] { presenter.toggleDrawLineEnable(); }),
        [] { return Presenter::isDrawNLEnable; });
    // Mind the names: `toggleDrawNLEnable` and `isDrawPLEnable` belong to this pen, while
    // `isDrawNLEnable` is the state that the plain pen shows.
    show_state(*ui::icon_button(menu, "ParticleDrawLineButton", {"flare", {"星光笔", "Sparks"}},
                                [&] { presenter.toggleDrawNLEnable(); }),
               [] { return Presenter::isDrawPLEnable; });
    // Erases all lines and then hides itself, so the button has to be switched on again from
    // elsewhere. The action reaches it through `presenter`, because the button is still being made
    // when the action is written.
    presenter.rubberButton = ui::icon_button(menu, "RubberButton", {"delete_sweep", {"擦除", "Erase"}}, [&] {
        PPTDrawLineController::instance->ClearAllLine();
        presenter.rubberButton->set_active(false);
    });
    show_state(*ui::icon_button(menu, "SwitchButton", {"chevron_right", {"翻页键", "Next key"}},
                                [&] { presenter.toggleSwitchEnable(); }),
               [&] { return presenter.right_switch_wanted; });
    presenter.exportButton =
        ui::icon_button(menu, "ExportButton", {"archive", {"导出", "Export"}}, [&] { presenter.StartExport(); });
    // Starts empty and hidden; the presenter holds the label to report on an export.
    presenter.saveWaitPanelText =
        ui::label(menu, "ExportStatus", {}, {.size = kSmallSize}).pad(ui::Insets::sides(kMargin, 0)).hidden();
}

// Builds the two notices and leaves them with the presenter, which decides when they show.
void add_notices(Presenter& presenter) {
    Node& canvas = ui::canvas("PresenterDialogs", lesson_order::kDialogs);
    const auto tip = ui::row(canvas, "EndTipPanel").at(anchor::kCentre).pad(kPadding).surface().hidden();
    ui::label(tip, "EndTip", {"已经是最后一页了", "This is the last page"});
    presenter.endTipPanel = tip;

    const Confirmation texts{.title = {"录制结束", "The recording has ended"},
                             .question = {"是否保存本页的录制？", "Do you want to save the recording of this page?"},
                             .yes = {"保存", "Save"},
                             .no = {"不保存", "Discard"}};
    // The action for no comes before the one for yes; swapped, "Save" would discard the recording.
    // Unlike the delete confirmation, neither action closes the panel here: that is left to the
    // presenter, which holds it.
    presenter.askSavePanel = add_confirmation(
        canvas, "Save", texts, [&] { presenter.cancleSaveRecord(); }, [&] { presenter.SaveCurrentPageRecord(); });
}

}  // namespace

// Assembles the scene around a pool and a presenter that share the controller canvas. The lesson
// scene is built on these two first, and the presenter's own parts are added to it afterwards; the
// function menu relies on that order.
void build_presenter_scene() {
    Node& canvas = make_controller_canvas();
    auto& pool = canvas.add<PresenterPool>();
    auto& presenter = canvas.add<Presenter>();
    LessonScene scene = build_lesson_scene(pool, presenter);
    add_pause_menu(scene);
    add_home_page(pool);
    add_corner_buttons(presenter);
    add_function_menu(presenter);
    add_notices(presenter);
}

}  // namespace tamri
