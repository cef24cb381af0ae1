#include "core/screen_console.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_components.hpp"
#include "engine/base/text.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/clock.hpp"
#include "engine/ui/kit.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

constexpr std::size_t kMostConsoleBytes = 4000;
constexpr float kConsoleHeight = 400;
/// Above a scene's own controls, and below its dialogs, panels and notices, which it must not hide.
constexpr int kOverlayOrder = ui::Canvas::kDefaultOrder + 5;

void build_console(Node& canvas) {
    auto& console = canvas.add<Console>();
    auto view = ui::scroll_view(canvas, "Console")
                    .span(anchor::kLeft, anchor::kRight)
                    .height(kConsoleHeight)
                    .surface(kScrim, 0);
    // It only shows what is logged: a tap goes through it to whatever it lies over.
    view.box().set_takes_input(false);
    console.view = view;
    console.text =
        ui::label(ui::widget(view->content()).pad(kTightGap), "ConsoleText", {}, {.size = kCaptionSize, .rich = false});
}

void build_debug_panel(Node& canvas) {
    auto& debug = canvas.add<DebugPanel>();
    ui::tile(canvas, "DebugTrigger", [&] { debug.OpenTimerFlag(); })
        .at(anchor::kBottomRight)
        .size(kMargin, kMargin)
        ->set_tint(kHairline);

    const ui::Window dialog = ui::dialog(canvas, "DebugPanel", {"调试", "Debug"});
    auto figures = ui::label(dialog.body, "DebugFigures");
    figures->repeat(0, 1, [figures] {
        figures->set_text(fmt::format("{} / {}\n{:.0f} fps\n{}", PublicClass::get_version(),
                                      PublicClass::get_assets_version(), ShowFPS::f_Fps, PublicClass::server_ip));
    });
    ui::text_button(dialog.actions, "DebugWebsite", {.caption = {"网站", "Website"}},
                    [&browser = canvas.add<ToBrowser>()] { browser.ToBrowserBtn(); });
    ui::text_button(dialog.actions, "DebugClose", {.caption = {"关闭", "Close"}}, [&] { debug.ClosePanel(); });
    debug.DebugPanelObj = dialog.root.hidden();
}

}  // namespace

std::string Console::Str() {
    const std::lock_guard lock(mutex_);
    return lines_;
}

void Console::on_enable() {
    listener_.emplace([this](LogLevel, std::string_view line) {
        const std::lock_guard lock(mutex_);
        lines_.append(line).append("\n---------------------------------------------------------------\n");
        if (lines_.size() > kMostConsoleBytes)
            lines_ = valid_utf8(lines_.substr(lines_.size() - kMostConsoleBytes / 2));
    });
}

void Console::update() {
    if (input().key_held(Key::Backspace)) IsShow = !IsShow;
    view->node().set_active(IsShow);
    if (!IsShow || text->text() == Str()) return;
    text->set_text(Str());
    view->set_offset(view->range());
}

void DebugPanel::OpenTimerFlag() {
    DebugLog::DebugLogInfo("click");
    OpenTimer = true;
}

void DebugPanel::Timer() {
    constexpr float kDelay = 5;
    timer += frame_clock().delta;
    if (timer <= kDelay) return;
    OpenDebugValuePanel = true;
    timer = 0;
}

void DebugPanel::update() {
    if (OpenTimer) Timer();
    if (!OpenDebugValuePanel) return;
    DebugPanelObj->set_active(true);
    OpenDebugValuePanel = OpenTimer = false;
}

void make_development_overlay() {
    Node& canvas = ui::canvas("DevelopmentCanvas", kOverlayOrder);
    canvas.make_persistent();
    build_console(canvas);
    build_debug_panel(canvas);
}

}  // namespace tamri
