// The scene in which the app starts, and the one in which it rests between two contents.
#include "app/scenes/scenes.hpp"
#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/host_bridge.hpp"
#include "core/host_components.hpp"
#include "core/language.hpp"
#include "core/loading_panel.hpp"
#include "core/screen_console.hpp"
#include "core/settings.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/kit.hpp"
#include "frame/data_manager.hpp"
#include "frame/desktop/launcher_link.hpp"
#include "frame/desktop/sibling_listener.hpp"
#include "frame/dispatcher.hpp"
#include "frame/harness.hpp"
#include "frame/resource_step.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {
namespace {

namespace theme = ui::theme;

// Fractions of the parent, counted from its lower left corner: halfway across and 8% up, so 80
// units above the bottom of a page 1000 high.
constexpr Vec2 kFootnotePlace{0.5f, 0.08f};
constexpr float kTextWidth = 900;

// Shared by the start-up screen and the dispatcher's page. Setting both anchors to the same point
// pins the text there, so it keeps its fixed width instead of stretching with the page.
void add_footnote(Node& page, std::string name, ui::Phrase text) {
    ui::label(page, std::move(name), std::move(text),
              {.size = theme::kSmallSize, .color = theme::kMutedText, .align = ui::Align::Centre})
        .width(kTextWidth)
        .place([](ui::Placement& p) { p.anchor_min = p.anchor_max = kFootnotePlace; });
}

/// What lasts for the whole run.
void build_app_node() {
    // Persistent, so that the log and the other components on this node survive a change of scene.
    Node& app = make_node("App");
    app.make_persistent();
    app.add<DebugLog>().after(0, [] { VornMessageManager::GiveMessge("msg--"); });
    app.add<diagnostics::time>();
    app.add<ShowFPS>();
    app.add<AppStatusBar>();
    if (settings().development) make_development_overlay();
}

// At most one of these applies, depending on the environment; in any other environment nothing is
// opened.
void open_desktop_links() {
    if (PPTGlobal::PPTEnv == PPTEnvironment::pc) testScript::OpenLinsen();
    if (PPTGlobal::PPTEnv == PPTEnvironment::LumeoPlayer) make_node("SocketListener").add<ProccessSocketListener>();
}

// Builds the app node first, then one loading panel that the data manager and the resource step
// share for their progress. The resource step also answers the panel's button.
void build_startup_scene() {
    build_app_node();
    open_desktop_links();
    ShowProgress& panel = make_loading_panel();
    add_footnote(*panel.canvas_obj, "Tip", language().Text_tipOne);
    panel.Set_Progress({"正在启动...", "Starting..."});

    Node& startup = make_node("StartUp");
    startup.add<DataManager>().progress = panel;
    auto& resources = startup.add<LinkStart>();
    resources.showProgress = panel;
    // At start-up there is nothing to go back to, so the panel's back button becomes a quit
    // button. It is switched on here explicitly.
    panel.Back_btn->set_face({"close", {"退出", "Quit"}});
    panel.Back_btn->node().set_active(true);
    resources.listen(panel.Back_btn->clicked, [&resources] { resources.CannelDownload(); });
    startup.add<ManageModel>();
}

// The common way out for the loading panel's back button and the notice's close button. It stops
// the download before leaving the scene, and tells the host last.
void give_up(AppOpera& dispatcher) {
    DebugLog::DebugLogInfo("cancel loading ----------------------");
    dispatcher.CancelDownload();
    dispatcher.exitSceneSwitch();
    // The host believes that a content is opening until it hears otherwise.
    send_event("exit");
}

/// Says, over everything else, why a content did not open.
void add_notice(AppOpera& dispatcher) {
    constexpr int kNoticeOrder = 600;
    // The distance for an upright screen; in landscape the notice moves up to the plain margin.
    constexpr float kFromTop = 190;
    auto card = ui::row(ui::canvas("NoticeCanvas", kNoticeOrder), "Notice")
                    .at(ui::anchor::kTop, {0, -kFromTop})
                    .width(kTextWidth)
                    .pad(ui::Insets::sides(theme::kMargin, theme::kTightGap))
                    .surface(theme::kRaised)
                    .hidden();
    // `card` is a local widget, so the handler takes a copy of it, as the notice handler below
    // does with both card and text.
    ui::on_screen_shape(
        card, [card](bool landscape) { card.at(ui::anchor::kTop, {0, landscape ? -theme::kMargin : -kFromTop}); });
    ui::icon(card, "NoticeIcon", "error_outline", theme::kIconSize, theme::kWarning);
    auto text = ui::label(card, "NoticeText").grow();
    // Closing the notice gives up the content altogether; it does not merely hide the card.
    ui::icon_button(card, "NoticeClose", {"close"}, [&dispatcher] { give_up(dispatcher); });
    // The notice itself decides whether the card shows: a phrase with text opens it, and an empty
    // `Phrase()` clears the text and hides it. The text is set first, so the card never appears
    // with the previous message.
    text->listen(dispatcher.noticed, [card, text](const ui::Phrase& notice) {
        text->set_text(notice);
        card.node().set_active(notice != ui::Phrase());
    });
}

void build_dispatcher_scene() {
    auto canvas = ui::canvas("Canvas");
    auto page = ui::panel(canvas, "Page", theme::kPage).fill();
    make_emblem(page, "Switch_Logo");
    add_footnote(page, "Hint", {"请选择要学习的内容", "Choose something to study"});

    // Comes after the page, so that the dispatcher's black cover follows it among the canvas's
    // children and can lie over it.
    build_dispatcher(canvas);
}

}  // namespace

// Used by the dispatcher's own scene and by the demo entrance, which differ only in what else they
// put on the canvas. The dispatcher gets a node of its own, and the caller may add further
// components to it.
AppOpera& build_dispatcher(Node& canvas) {
    auto& dispatcher = make_node("AppOpera").add<AppOpera>();
    if (settings().development) dispatcher.node().add<DevelopmentKey>();
    dispatcher.BlackPanels.push_back(ui::panel(canvas, "BlackPanel", colors::kBlack).fill());
    add_notice(dispatcher);

    // Keeps the button's usual face, unlike start-up, but must switch it on in the same way before
    // it can be used to abandon a loading content.
    ui::Button& back = *make_loading_panel().Back_btn;
    back.node().set_active(true);
    dispatcher.listen(back.clicked, [&dispatcher] { give_up(dispatcher); });
    return dispatcher;
}

void define_startup_scenes() {
    scenes().define("DownLoadCommonData", build_startup_scene);
    scenes().define("SceneSwitch", build_dispatcher_scene);
}

}  // namespace tamri
