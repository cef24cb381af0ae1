// Pictures for the host to share: a screenshot, and a GIF of the turning body.
#include "app/scenes/mini_map.hpp"
#include "app/scenes/model_scene.hpp"
#include "core/json.hpp"
#include "engine/render/screen.hpp"
#include "views/sharing.hpp"
#include "views/turntable.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
namespace anchor = ui::anchor;

constexpr float kProgressWidth = 800, kChoiceLabelWidth = 200;

/// One line of the GIF dialog.
struct GifChoice {
    // Names the dropdown's node; with "Row" added it also names the line around it, as in
    // "GifSpeedRow".
    const char* name;
    ui::Phrase caption;
    // The string of the request that this line fills. A pointer to member lets one function serve
    // all four lines. In each option, the first part is the value written to that string and the
    // second is the caption shown.
    std::string GIFConfig::* field;
    /// The first is chosen at the start.
    std::vector<std::pair<const char*, ui::Phrase>> options;
};

// clang-format off
const GifChoice kGifChoices[] = {
    {"GifDirection", {"方向", "Turn"}, &GIFConfig::direction,
     {{"rotateX", {"左右旋转", "Around"}}, {"rotateY", {"上下翻转", "Head over heels"}}}},
    {"GifLoop", {"循环", "Loop"}, &GIFConfig::loopType,
     {{"loop", {"单向", "One way"}}, {"pingpong", {"往返", "There and back"}}}},
    {"GifSpeed", {"速度", "Speed"}, &GIFConfig::speed,
     {{"slowS", {"慢", "Slow"}}, {"midS", {"中", "Medium"}}, {"quickS", {"快", "Quick"}}}},
    {"GifQuality", {"画质", "Quality"}, &GIFConfig::quality,
     {{"bestQ", {"最佳", "Best"}}, {"midQ", {"中等", "Medium"}}, {"fasterQ", {"最快", "Fastest"}}}},
};
// clang-format on

ui::Widget<ui::Label> build_wordmark(Node& parent, std::string name) {
    return ui::label(parent, std::move(name), "Tamri", {.size = kTitleSize, .color = kAccentText, .bold = true});
}

// Links one line of the table to the shared request. The table is a namespace constant, so holding
// `choice` by reference is fine for a handler that runs much later; the request is held by shared
// pointer, because the function that creates it returns long before the first click.
void add_choice(Node& parent, const GifChoice& choice, const std::shared_ptr<GIFConfig>& request) {
    Node& row = ui::row(parent, std::string(choice.name) + "Row");
    ui::label(row, "Caption", choice.caption, {.color = kMutedText}).width(kChoiceLabelWidth);
    std::vector<ui::Phrase> captions;
    captions.reserve(std::size(choice.options));
    for (const auto& option : choice.options) captions.push_back(option.second);
    // Picking index 2 of "GifSpeed" writes "quickS" into `speed`.
    const auto take = [&choice, request](int index) { (*request).*choice.field = choice.options[index].first; };
    ui::dropdown(row, choice.name, std::move(captions)).grow()->changed.connect(take);
    // Writes the first option at once. Without it, a line that the user never touches would leave
    // its field as `GIFConfig` was constructed, whatever the dropdown shows.
    take(0);
}

/// Keeps the progress card clear of what it would hide. Upright, it goes above the mini-map and the selection bar,
/// which ride up with the info panel. On a wide screen, whose bottom corners they and the tools take, it goes to the
/// middle of the top bar, between the title and the buttons.
class GifCardPlace : public Component {
public:
    GifCardPlace(Handle<Node> mini_map, Handle<Node> bar) : mini_map_(std::move(mini_map)), bar_(std::move(bar)) {}

    // Works out the height to clear in canvas units. The bar's top edge comes in pixels and is
    // divided by the scale: at 300 px and scale 2 it is 150, and with a mini-map top of 120 the
    // larger value, 150, wins. Upright, the card then stands at 150 plus the margin. A bar that is
    // missing or inactive is left out.
    void late_update() override {
        const bool landscape = screen().landscape();
        float lift = mini_map_top(mini_map_, node());
        if (!landscape && bar_ && bar_->active_in_hierarchy()) {
            const float scale = node().first_upwards<ui::Canvas>()->scale();
            lift = std::max(lift, ui::Box::of(*bar_).screen_rect().max().y / scale);
        }
        // Skips the layout when nothing has changed. If the lift differs, `&&` stops before the
        // second exchange, so the next line has to store the orientation itself. On the first run
        // `landscape_` is empty and equals neither value, so the card is placed in any case.
        if (std::exchange(lift_, lift) == lift && std::exchange(landscape_, landscape) == landscape) return;
        landscape_ = landscape;
        landscape ? ui::widget(node()).at(anchor::kTop, {0, -kMargin})
                  : ui::widget(node()).at(anchor::kBottom, {0, lift + kMargin});
    }

private:
    Handle<Node> mini_map_, bar_;
    float lift_ = -1;
    std::optional<bool> landscape_;
};

/// It covers the screen, so that no finger disturbs the turn.
void add_gif_progress(Node& parent, GIFControllerSetting& recorder, const Handle<Node>& mini_map, Node* bar) {
    // The full-screen panel is what gets shown and hidden, through `processUIMana`; the card and
    // its widgets go with it. `bar` may be null, since it comes from a search by name, and the
    // placing component tests for that.
    const auto cover = ui::panel(parent, "GifProgress", colors::kClear).fill();
    const auto card = ui::card(cover, "Card").width(kProgressWidth);
    card.node().add<GifCardPlace>(mini_map, bar);
    Node& line = ui::row(card, "Line");
    recorder.gifLogo = build_wordmark(line, "GifLogo").hidden();
    recorder.textTip = ui::label(line, "GifTip", {}, {.size = kSmallSize}).grow();
    recorder.textProcess = ui::label(line, "GifPercent", {}, {.color = kAccentText, .bold = true});
    recorder.progress_bar = ui::progress_bar(card, "GifBar");
    recorder.processUIMana = cover.hidden();
}

}  // namespace

// The dialog is hidden rather than destroyed, so the choices of the last recording are still in
// place when it opens again.
void add_gif_recorder(ModelScene& scene) {
    auto& recorder = make_node("GIFController").add<GIFControllerSetting>();
    recorder.oldLogo = scene.toolbar.logo;
    add_gif_progress(scene.windows, recorder, scene.toolbar.littlemapObject, scene.controls.find_below("SelectionBar"));

    const ui::Window dialog = ui::dialog(scene.windows, "GifDialog", {"旋转动图", "Turning GIF"});
    Node& root = dialog.root.hidden();
    // One request is shared by the four dropdown handlers and the record button: the handlers
    // write into it and the button turns its current state into JSON.
    const auto request = std::make_shared<GIFConfig>();
    for (const GifChoice& choice : kGifChoices) add_choice(dialog.body, choice, request);
    ui::text_button(dialog.actions, "GifCancel", {.caption = {"取消", "Cancel"}}, [&] { root.set_active(false); });
    // Hides the dialog before the recording is requested, so that the dialog is out of the way by
    // then.
    const auto record = [&, request] {
        root.set_active(false);
        recorder.GenGif(to_json_text(*request));
    };
    ui::text_button(dialog.actions, "GifRecord", {.caption = {"录制", "Record"}}, record, ui::Emphasis::Primary);
    scene.add_more_tool("GifButton", {"gif", {"动图", "Record"}}, [&] { root.set_active(true); });
}

void add_sharing(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    auto& share = make_node("ShareController").add<ShareController>();
    share.DrawLinePanel = toolbar.ShareListUI;
    share.other_tools = toolbar.ShareHideBtnGroup;
    // Besides the toolbar's own group, the mini-map and the "Mode" node are handed over as tools
    // too.
    share.other_tools.insert(share.other_tools.end(), {toolbar.littlemapObject, scene.controls.find("Mode")});

    const auto overlay = ui::column(scene.canvas, "ShareUsed").at(anchor::kTopLeft, {kPadding, -kPadding}).gap(0);
    build_wordmark(overlay, "ShareLogo");
    ui::label(overlay, "ShareTitle", PublicClass::app ? PublicClass::app->struct_name : "", {.rich = false});
    share.ShareUsed = overlay.hidden();

    const ui::Face face{"share", {"分享", "Share"}};
    const ui::Window dialog = ui::dialog(scene.windows, "SharePanel", face.caption);
    share.SharePanel = dialog.root.hidden();
    ui::label(dialog.body, "ShareQuestion",
              {"把当前画面存成图片并分享。用画笔标注后，也可以直接从画笔栏分享。",
               "Share a picture of this view. To draw on it first, take the pen and share from there."});
    ui::text_button(dialog.actions, "ShareCancel", {.caption = {"取消", "Cancel"}}, [&] { share.CancelBtn(); });
    // Closes the panel before starting the shot. The pen bar uses the same action, where the panel
    // is normally closed already.
    const auto shoot = [&] {
        share.SetSharePanel(false);
        share.StartShot();
    };
    ui::text_button(dialog.actions, "ShareConfirm", face, shoot, ui::Emphasis::Primary);
    scene.add_more_tool("ShareButton", face, [&] { share.SetSharePanel(true); });
    if (Node* pen_bar = toolbar.ShareListUI) {
        // The button is created before the argument is evaluated, so the count includes it. With
        // five children before, the count is 6 and the index 4: the new button lands just before
        // the last one.
        ui::icon_button(*pen_bar, "PenShareButton", face, shoot).node().set_sibling_index(pen_bar->child_count() - 2);
    }
}

}  // namespace tamri
