/*
 * Puts together the lesson player as a stack of canvases around one model view, ordered by the
 * lesson_order constants. build_lesson_scene links the driver and the pool to each other, then
 * makes the canvases in turn and hands many of their nodes to both, so that the two act on the
 * same objects. The pool's own node has to be the canvas that receives the pages. The scene
 * definition adds the pause menu afterwards or, when presenting, builds the presenter scene
 * instead. Canvases that wait for an event are built hidden, and the nodes are kept for showing
 * them later.
 */
#include "app/scenes/lesson_scene.hpp"

#include "app/scenes/page_pieces.hpp"
#include "app/scenes/scenes.hpp"
#include "courseware/pen.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scenes.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;
using ui::Emphasis;

constexpr auto kWide = ui::Canvas::Scaling::Wide;

// Makes three canvases for the page, the pen and the questions, each with a stage of its own, so
// that their contents cover the same area of the screen.
void build_pages(LessonScene& scene) {
    Node& canvas = scene.pool.node();
    // Fills what the stage leaves free, and does not block input, so a press beside the page can
    // still reach what lies behind.
    ui::panel(canvas, "Surround", kPage).fill()->blocks_input = false;
    Node& stage = add_stage(canvas);
    // Clipping keeps page content that reaches past the stage from being drawn over the surround.
    ui::Box::of(stage).set_clips(true);
    scene.driver.basePanel = scene.pool.basePanel = ui::group(stage, "BasePanel");

    // Ink has its own canvas, so it can lie above the pages, and a matching stage, so that it
    // lines up with them.
    Node& pen = ui::canvas("PaintPenCanvas", lesson_order::kPen, kWide);
    add_stage(pen).add<PPTDrawLineController>();
    scene.driver.paintPenCanvas = scene.pool.paintPenCanvas = pen;

    // A question's letters and rows keep their size on an upright screen, as the player's own controls do.
    const auto questions = ui::canvas("VqaTopCanvas", lesson_order::kQuestion).hidden();
    add_stage(questions);
    scene.driver.VqaTopCanvas = scene.pool.VqaTopCanvas = questions;
}

// A thin bar along the bottom of the stage, empty and hidden at first. Its pivot is at the bottom,
// so the height grows upwards from the edge, and it lets presses through.
void build_page_progress(PPTController& driver) {
    constexpr float kHeight = 8;
    const auto canvas = ui::canvas("PageSliderCanvas", lesson_order::kProgress).hidden();
    const auto bar =
        ui::panel(add_stage(canvas), "PageSlider", kAccent).span(anchor::kBottomLeft, anchor::kBottomRight);
    bar.height(kHeight).place([](ui::Placement& p) { p.pivot = anchor::kBottom; })->blocks_input = false;
    bar->set_amount(0);
    driver.PageSliderCanvas = canvas;
    driver.PageSlider = bar;
}

// The exit button in the upper left corner, shared by the loading page and the buffering notice,
// where the pause menu's own exit may not be within reach.
void add_way_out(Node& parent, const std::string& name, PPTController& driver) {
    ui::icon_button(parent, name, {"arrow_back", {"退出", "Leave"}}, [&driver] {
        driver.ExitButton();
    }).at(anchor::kTopLeft, {kMargin, -kMargin});
}

void build_loading_screens(LessonScene& scene) {
    const auto canvas = ui::canvas("LoadCanvas", lesson_order::kLoading);
    const auto page = ui::panel(canvas, "Page", kPage).fill();
    make_emblem(page, "Switch_Logo");
    // The text takes the middle 80 percent of the width and the band from 10 to 30 percent of the
    // height.
    scene.pool.loadingText = ui::label(page, "LoadingText", {}, {.color = kMutedText, .align = ui::Align::Centre})
                                 .span({0.1f, 0.1f}, {0.9f, 0.3f});
    scene.driver.loadCanvas = scene.pool.loadCanvas = canvas;

    ShowProgress& progress = make_loading_panel();
    scene.pool.sp = progress;
    // When presenting, neither loading screen gets a way out. Whatever both modes need has to
    // stand above this line.
    if (presenting()) return;
    add_way_out(page, "LoadingExit", scene.driver);
    progress.Back_btn->node().set_active(true);
    progress.Back_btn->clicked.connect([&driver = scene.driver] { driver.ExitButton(); });
}

void build_buffering(LessonScene& scene) {
    constexpr float kSpinnerSize = 72, kSpinnerWidth = 8, kSpinnerSpeed = 5;
    PPTController& driver = scene.driver;
    // Has a scrim over the whole screen behind the notice, and an exit button so that a viewer
    // need not wait for the download.
    const auto canvas = ui::canvas("PuaseLoadCanvas", lesson_order::kBuffering).hidden();
    const auto notice = ui::row(ui::panel(canvas, "Scrim", kScrim).fill(), "Buffering");
    notice.at(anchor::kCentre).pad(kPadding).gap(kMargin).surface();
    const auto ring = ui::panel(notice, "Spinner", kAccent).size(kSpinnerSize, kSpinnerSize);
    // A closed ring would not be seen to turn, so it is drawn as an outline filled to three
    // quarters, and RotateUI spins it.
    ring->set_style({.radius = ui::Panel::kRound, .outline = kSpinnerWidth, .fill = ui::Panel::Fill::Clockwise});
    ring->set_amount(0.75f);
    ring.node().add<RotateUI>(kSpinnerSpeed);
    ui::label(notice, "BufferingText", {"正在缓冲…", "Buffering…"});
    add_way_out(canvas, "BufferingExit", driver);
    driver.PuaseLoadCanvas = canvas;

    const auto failure = ui::canvas("FailureCanvas", lesson_order::kDialogs).hidden();
    const ui::Window dialog = ui::dialog(failure, "Failure", {"页面下载失败", "A page did not arrive"});
    ui::label(dialog.body, "FailureText", {"请检查网络连接后重试。", "Check the connection and try again."});
    // Calls ExitChoice directly, with the same answer as a confirmed exit, so no second question
    // follows the failure.
    ui::text_button(dialog.actions, "FailureLeave", {.caption = {"退出", "Leave"}},
                    [&driver] { driver.ExitChoice(true); });
    ui::text_button(
        dialog.actions, "FailureRetry", {.caption = {"重试", "Try again"}},
        [&pool = scene.pool] { pool.retry_download(); }, Emphasis::Primary);
    driver.failureCanvas = failure;
}

// Both answers end in ExitChoice: false to stay and true to leave.
void build_exit_dialog(PPTController& driver) {
    const auto canvas = ui::canvas("QuitCanvas", lesson_order::kDialogs).hidden();
    const Confirmation texts{.title = {"退出", "Leave"},
                             .question = {"确定要退出本节课吗？", "Do you want to leave this lesson?"},
                             .yes = {"退出", "Leave"},
                             .no = {"取消", "Stay"}};
    driver.quitCanvas = canvas;
    driver.quitAppPanel =
        add_confirmation(canvas, "Exit", texts, [&] { driver.ExitChoice(false); }, [&] { driver.ExitChoice(true); });
    // The label is found by name, "Exit" followed by "Question", so the prefix passed to
    // add_confirmation and this lookup have to agree.
    driver.quitText = driver.quitAppPanel->find_below("ExitQuestion")->require<ui::Label>();
}

ui::Widget<ui::Slider> add_page_slider(Node& parent, PPTResourcePool& pool) {
    constexpr float kSliderWidth = 260, kNumberWidth = 52;
    // The range begins as 1 to 1, as the number of pages is not known while the scene is being
    // built.
    const auto slider = ui::slider(parent, "SlideSlider", 1, 1).width(kSliderWidth);
    // The slider moves in fractions, so the value is rounded to the nearest page: 2.4 shows page 2
    // and 2.5 shows page 3.
    slider->changed.connect([&pool](float value) { pool.show_page_on_slider(static_cast<int>(std::lround(value))); });
    pool.slideSlider = slider;
    pool.sliderText =
        ui::label(parent, "SliderText", "1", {.bold = true, .align = ui::Align::Centre}).width(kNumberWidth);
    return slider;
}

/// The page buttons sit between the play button and the page slider where the screen is wide; on an upright screen
/// that leaves room for two of them, so there they take a row of their own above the others.
void lay_out_menu_bar(ui::Widget<> page_row, ui::Widget<> controls, Node& pages, ui::Widget<ui::Slider> slider,
                      bool landscape) {
    constexpr int kBesidePlay = 1;
    // The same node moves between the two rows instead of existing twice, so the page buttons and
    // their scrolling are kept when the screen turns.
    pages.set_parent(landscape ? &controls.node() : &page_row.node(), Keep::Local);
    // Index 1 is right after the play button, which add_pause_menu puts into the row first, and so
    // before the slider and its number.
    if (landscape) pages.set_sibling_index(kBesidePlay);
    // On a wide screen this row has nothing in it, so it is switched off and takes no height.
    page_row.node().set_active(!landscape);
    controls.pad(ui::Insets::sides(0, landscape ? 0 : kGap));
    // With the page buttons gone to their own row, the slider takes the free width; beside them it
    // keeps its fixed width.
    slider.grow(landscape ? 0 : 1);
}

}  // namespace

// Makes a box that covers the stage area of its canvas. The area is divided by the screen's size
// to give anchors: on a screen 1000 wide, a stage from 100 to 900 spans 0.1 to 0.9.
Node& add_stage(Node& canvas) {
    Node& stage = ui::group(canvas, "Stage");
    ui::on_screen_shape(stage, [&stage](bool) {
        ui::widget(stage).span(stage_area().min() / screen().size(), stage_area().max() / screen().size());
    });
    return stage;
}

Node& make_controller_canvas() {
    return ui::canvas("ControllerCanvas", lesson_order::kPages, kWide);
}

// Builds what the lesson needs apart from the pause menu. `pool` has to sit on the canvas for the
// pages, since build_pages uses its node as that canvas.
LessonScene build_lesson_scene(PPTResourcePool& pool, PPTController& driver) {
    LessonScene scene{build_model_view(), pool, driver};
    // The model is drawn among the lesson's canvases, so its camera must not paint a backdrop over
    // what comes before it; ModelBgCamera has one for the model pages.
    scene.view.camera.backdrop.reset();
    scene.view.camera.order = lesson_order::kModel;
    pool.pptController = driver;
    // Has to come before add_model_pages, which puts its own model_page into these templates;
    // assigned later, this would overwrite it.
    pool.templates = lesson_templates();
    driver.pool = pool;
    build_pages(scene);
    add_model_pages(scene);
    build_page_progress(driver);
    build_loading_screens(scene);
    build_buffering(scene);
    build_exit_dialog(driver);
    return scene;
}

/// It keeps to the edges, as a paused page is read, and its model explored.
void add_pause_menu(LessonScene& scene) {
    PPTController& driver = scene.driver;
    const auto canvas = ui::canvas("TopCanvas", lesson_order::kMenu).hidden();
    driver.topCanvas = scene.pool.TopCanvas = canvas;

    const auto top = ui::toolbar(canvas, "MenuTop").at(anchor::kTopRight, {-kMargin, -kMargin});
    scene.pool.sliderBottomText = ui::label(top, "PageNumber").pad(ui::Insets::sides(kGap, 0));
    ui::text_button(top, "ExitButton", {"logout", {"退出", "Leave"}}, [&driver] { driver.ExitButton(); });
    scene.menu_top = &top.node();

    // Room below the page buttons for the indicator of their scrolling.
    constexpr float kPageListHeight = kTouchSize + 2 * kGap;
    // A column, so the page row comes above the controls, with no gap that would show while that
    // row is off.
    const auto bar = ui::column(canvas, "MenuBar").pad(ui::Insets::sides(kMargin, 0)).gap(0).surface(kSurface, 0);
    bar.span(anchor::kBottomLeft, anchor::kBottomRight).place([](ui::Placement& p) { p.pivot = anchor::kBottom; });
    const auto page_row = ui::row(bar, "PageRow");
    const auto controls = ui::row(bar, "MenuControls");
    // Has to stay the first child of the controls, because lay_out_menu_bar places the page
    // buttons at index 1 to follow it.
    ui::text_button(
        controls, "ContinueButton", {"play_arrow", {"继续", "Play"}}, [&driver] { driver.startButton(); },
        Emphasis::Primary);
    const auto pages =
        ui::scroll_view(controls, "PageBtnPanel", ui::ScrollView::Axis::Horizontal).grow().height(kPageListHeight);
    // The driver gets the scroll view as a whole, and the pool its content, where the page buttons
    // go.
    driver.PageBtnPanel = pages;
    scene.pool.buttonScrollContent = pages->content();
    const auto slider = add_page_slider(controls, scene.pool);
    // The widgets are captured by value and the page list as its node, because these locals are
    // gone when the screen turns later.
    ui::on_screen_shape(bar, [page_row, controls, &pages = pages.node(), slider](bool landscape) {
        lay_out_menu_bar(page_row, controls, pages, slider, landscape);
    });
    scene.menu_bar = &bar.node();
}

void define_lesson_scene() {
    scenes().define("LumeoPlayer", [] {
        if (presenting()) return build_presenter_scene();
        Node& canvas = make_controller_canvas();
        // The pool and the driver sit on the same canvas node. C++ leaves open which argument is
        // evaluated first, so neither may count on the other when it is added; build_lesson_scene
        // links them afterwards.
        LessonScene scene = build_lesson_scene(canvas.add<PPTResourcePool>(), canvas.add<PPTController>());
        add_pause_menu(scene);
    });
}

}  // namespace tamri
