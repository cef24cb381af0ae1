/*
 * Builds the loading page and copies `current_progress` into its percentage and bar every frame.
 * Copying runs from `Set_Progress` until the value is all but complete, or until `StopLoad` or
 * `EndWithoutProgress` clears the flag. The other components don't depend on the panel: a slider's
 * change fills a picture, a node spins, and a coroutine plays a film.
 */
#include "core/loading_panel.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/language.hpp"
#include "engine/base/log.hpp"
#include "engine/ui/kit.hpp"

namespace tamri {
namespace {

namespace theme = ui::theme;

constexpr float kAllButComplete = 0.99f;
/// Above every scene's own interface.
constexpr int kLoadingOrder = 500;

void add_progress_rows(Node& page, ShowProgress& panel) {
    constexpr float kWidth = 760;
    auto rows = ui::column(page, "Progress").width(kWidth).gap(theme::kMargin).place([](ui::Placement& p) {
        p.anchor_min = p.anchor_max = {0.5f, 0.2f};
    });
    auto texts = ui::row(rows, "Texts");
    panel.Title = ui::label(texts, "Title", {}, {.max_lines = 1}).grow();
    panel.progress =
        ui::label(texts, "Percentage", "0%", {.color = theme::kAccent, .bold = true, .align = ui::Align::End});
    // The bar must stay a direct child of this column: `Set_Progress` and `EndWithoutProgress`
    // find the rows to show or hide as the bar's parent.
    panel.progressSlider = ui::progress_bar(rows, "Bar");
    panel.progressSlider->set_amount(0);
}

}  // namespace

void ShowProgress::Set_Progress(ui::Phrase title, const std::function<void()>&) {
    if (Node* rows = progressSlider ? progressSlider->node().parent() : nullptr) rows->set_active(true);
    if (Title) Title->set_text(std::move(title));
    current_progress = 0;
    startload_ = true;
    canvas_obj->set_active(true);
}

void ShowProgress::SetProgressValue(float value) {
    current_progress = value;
    // Only the shown amount is limited, while `current_progress` keeps the raw value: 1.2 shows as
    // 100%, -0.5 as 0%, and 0.996 rounds up to 100%.
    const float shown = value > 0 ? std::min(value, 1.f) : 0;
    progress->set_text(fmt::format("{}%", std::lround(shown * 100)));
    progressSlider->set_amount(shown);
}

void ShowProgress::StopLoad() {
    console_line("stop----------------------");
    startload_ = false;
    SetProgressValue(0);
    CloseProgress();
}

void ShowProgress::CloseProgress() {
    canvas_obj->set_active(false);
}

void ShowProgress::EndWithoutProgress() {
    startload_ = false;
    if (Node* rows = progressSlider ? progressSlider->node().parent() : nullptr) rows->set_active(false);
}

void ShowProgress::update() {
    if (!startload_ || no_progress) return;
    SetProgressValue(current_progress);
    // The value that reaches 0.99 is still shown, but a 1 written to `current_progress` afterwards
    // is not, unless `SetProgressValue` passes it.
    if (current_progress >= kAllButComplete) startload_ = false;
}

Node& make_emblem(Node& parent, const std::string& logo) {
    constexpr float kHalo = 340, kDisc = 260, kFigure = 168, kNameSize = 112;
    const ui::Face face = LanguageControll::SetLanguageSprite(logo).value_or(ui::Face{});
    const auto tinted = [](float alpha) { return Color(Vec3(theme::kAccent), alpha); };

    auto emblem = ui::column(parent, "Emblem").gap(theme::kTightGap).align(ui::Align::Centre, ui::Align::Centre);
    emblem.place([](ui::Placement& p) { p.anchor_min = p.anchor_max = {0.5f, 0.6f}; });
    auto halo = ui::panel(emblem, "Halo", tinted(0.07f), ui::Panel::kRound).size(kHalo, kHalo);
    auto disc = ui::panel(halo, "Disc", tinted(0.14f), ui::Panel::kRound).at(ui::anchor::kCentre).size(kDisc, kDisc);
    ui::icon(disc, logo, face.icon, kFigure, theme::kAccent).at(ui::anchor::kCentre);
    ui::label(emblem, "Name", "Tamri", {.size = kNameSize, .bold = true, .align = ui::Align::Centre});
    ui::label(emblem, "Subject", face.caption, {.color = theme::kMutedText, .align = ui::Align::Centre});
    return emblem;
}

ShowProgress& make_loading_panel() {
    auto canvas = ui::canvas("LoadingCanvas", kLoadingOrder);
    // The component sits on the canvas, while `canvas_obj` is the page below it, so hiding the
    // page leaves the component's own node active.
    auto& panel = canvas.node().add<ShowProgress>();
    auto page = ui::panel(canvas, "LoadingPanel", theme::kPage).fill();
    make_emblem(page, "Download_Logo");
    add_progress_rows(page, panel);
    panel.Back_btn = ui::icon_button(page, "Back_btn", language().Button_BackMainUIBtn)
                         .at(ui::anchor::kTopLeft, {theme::kMargin, -theme::kMargin})
                         .hidden();
    panel.canvas_obj = page.hidden();
    return panel;
}

void ImageProgress::start() {
    listen(ProgreesSlider->changed, [this](float) { ChangeValue(); });
}

void RotateUI::update() {
    // Normalizing keeps rounding errors from building up over many frames. At the default 0.5 a
    // full turn takes 720 frames.
    node().set_local_rotation(glm::normalize(node().local_rotation() * from_euler({0, 0, speed})));
}

void testPlayLoad::start() {
    if (!image) image = node().require<ui::Picture>();
    run(play());
}

Task<> testPlayLoad::play() {
    constexpr int kLoopFrames = 30;
    constexpr float kFrameSeconds = 0.03f;
    for (int frame = 0;; ++frame) {
        // `Close` takes effect only at this point, so the film doesn't jump: of 50 sprites, 0 to
        // 29 repeat, and once closed 30 to 49 follow.
        if (frame >= kLoopFrames && !isClose) frame = 0;
        if (frame < AnimationAmount()) image->set_texture(animationSprites[frame]);
        // With 30 sprites or fewer this is reached before the loop point, so the film ends without
        // `Close`; with none it ends at once.
        if (frame >= AnimationAmount() - 1) break;
        co_await seconds(kFrameSeconds);
    }
    node().destroy();
    ended.emit();
}

}  // namespace tamri
