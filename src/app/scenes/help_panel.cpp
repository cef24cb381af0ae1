// The help dialog of the model scenes.
#include <span>

#include "app/scenes/model_scene.hpp"
#include "core/language.hpp"

namespace tamri {
namespace {

using namespace ui::theme;

// One row of help: the name of an icon, a bold heading, and a muted explanation that build_tips
// holds to two lines.
struct Tip {
    const char* icon;
    ui::Phrase what;
    ui::Phrase how;
};

// The order carries meaning. Label models get the first kLabelGestures entries, so a gesture that
// they lack belongs after "Pick", and one that they share goes before "Cursor" with the count
// raised.
const Tip kGestures[] = {
    {"3d_rotation", {"旋转", "Turn"}, {"单指拖动，或按住鼠标左键拖动", "Drag with one finger or the left button"}},
    {"zoom_in", {"缩放", "Zoom"}, {"双指捏合，或滚动鼠标滚轮", "Pinch, or roll the wheel"}},
    {"open_with", {"平移", "Pan"}, {"双指同向拖动，或按住右键拖动", "Drag with two fingers or the right button"}},
    {"touch_app", {"选择", "Pick"}, {"点击选中，双击飞近", "Tap to select, double-tap to fly close"}},
    {"near_me", {"光标", "Cursor"}, {"长按，精确选择细小结构", "Press and hold to aim at small structures"}},
    {"zoom_out_map", {"爆炸", "Explode"}, {"四指张开散开，收拢复原", "Spread four fingers; close them to gather"}},
};
/// Label models have no cursor and do not explode.
constexpr std::size_t kLabelGestures = 4;

const Tip kSelection[] = {
    {"visibility_off",
     {"隐藏", "Hide"},
     {"移开选中的结构，露出深层", "Takes the selection away to show what lies deeper"}},
    {"opacity", {"透明", "Fade"}, {"让选中的结构变得半透明", "Makes the selection see-through"}},
    {"center_focus_strong", {"单独显示", "Isolate"}, {"只显示并放大选中的结构", "Shows the selection alone, close up"}},
    {"blur_on", {"透明其他", "Fade rest"}, {"看清选中结构在体内的位置", "Shows where the selection lies in the body"}},
    {"done_all", {"多选", "Multi"}, {"连续点击，选择多个结构", "Each tap adds to the selection"}},
    {"undo", {"撤销", "Undo"}, {"逐步退回；“重置”回到最初", "Goes back a step; Reset goes back to the start"}},
};

const Tip kTools[] = {
    {"layers",
     {"分层", "Layers"},
     {"点击右侧按钮，逐层剥离或恢复", "The buttons on the right peel a system, layer by layer"}},
    {"search", {"搜索", "Search"}, {"按名称查找，或浏览结构目录", "Find a structure by name, or browse the tree"}},
    {"open_with", {"拆分", "Split"}, {"把结构拖出来，双击放回", "Drag a structure out; double-tap puts it back"}},
    {"brush", {"画笔", "Pen"}, {"在画面上圈画讲解", "Draw over the view"}},
    {"more_horiz", {"更多", "More"}, {"标准视角、自动旋转和其他工具", "Standard views, spin and further tools"}},
};

// Makes one complete grid, two columns wide for a landscape screen and one for an upright screen.
// The caller keeps the returned node and switches it with the screen's shape.
Node& build_tips(Node& parent, std::span<const Tip> tips, bool landscape) {
    constexpr float kTipHeight = 136;
    auto grid = ui::grid(parent, landscape ? "WideTips" : "Tips", {ui::kFit, kTipHeight}, landscape ? 2 : 1);
    for (const Tip& tip : tips) {
        auto row = ui::row(grid, "Tip").gap(kMargin);
        ui::icon(row, "Icon", tip.icon, kIconSize, kAccent);
        auto texts = ui::column(row, "Texts").gap(0).grow();
        ui::label(texts, "What", tip.what, {.bold = true});
        ui::label(texts, "How", tip.how, {.size = kSmallSize, .color = kMutedText, .max_lines = 2});
    }
    return grid;
}

// Builds both layouts at once and lets the shape callback show one, so turning the screen swaps
// two grids and builds no rows again.
Node& build_page(Node& parent, std::span<const Tip> tips) {
    Node& page = ui::column(parent, "HelpPage");
    ui::on_screen_shape(page,
                        [&wide = build_tips(page, tips, true), &tall = build_tips(page, tips, false)](bool landscape) {
                            wide.set_active(landscape);
                            tall.set_active(!landscape);
                        });
    return page;
}

// Leaves four grids with the toolbar, since the gestures depend on the screen's shape and on the
// kind of model. Index 0 is wide for models, 1 wide for labels, 2 tall for models, 3 tall for
// labels.
Node& build_gesture_page(Node& parent, XT_AllButton& toolbar) {
    Node& page = ui::column(parent, "HelpPage");
    // Of the six gestures, first(4) keeps turn, zoom, pan and pick, and drops the cursor and the
    // explosion.
    const std::span<const Tip> model = kGestures, label = model.first(kLabelGestures);
    toolbar.help_sprites = {build_tips(page, model, true), build_tips(page, label, true),
                            build_tips(page, model, false), build_tips(page, label, false)};
    // The loop shows the full list for the shape, index 0 or 2, and turns the other three off.
    // Set_help_sprite has to come after it, or the loop would undo the toolbar's choice.
    ui::on_screen_shape(page, [&toolbar](bool landscape) {
        // The toolbar only chooses for the kinds that it knows.
        for (int i = 0; i < std::ssize(toolbar.help_sprites); ++i)
            toolbar.help_sprites[i]->set_active(i == (landscape ? 0 : 2));
        toolbar.Set_help_sprite(landscape);
    });
    return page;
}

}  // namespace

// The handlers capture `toolbar`, not `scene`: build_numbered_label_scene holds its ModelScene as
// a local, which is gone by the time a button is pressed.
void add_help(ModelScene& scene) {
    XT_AllButton& toolbar = scene.toolbar;
    const ui::Window dialog = ui::dialog(scene.windows, "HelpPanel", {"帮助", "Help"});
    // The card is the nearest panel above the dialog's body. A maximum of a million units in
    // effect lifts its size limit, so that it can take the widths set here.
    ui::on_screen_shape(dialog.root, [&card = *dialog.body.node().first_upwards<ui::Panel>()](bool landscape) {
        ui::widget(card.node()).max_size(1e6f, 1e6f).width(landscape ? 1500 : 940);
    });
    auto& help = dialog.root.node().add<ShowHelp>();
    // The toolbar and ShowHelp hold the same node, the root of the dialog, which starts hidden.
    help.HelpCavas = toolbar.helpPanel = dialog.root.hidden();

    auto tabs = ui::row(dialog.body, "HelpTabs");
    const ui::Phrase captions[] = {{"手势", "Gestures"}, {"选择", "Selection"}, {"工具", "Tools"}};
    for (int i = 0; i < ShowHelp::kPages; ++i) {
        help.btn[i] = ui::text_button(tabs, fmt::format("HelpTab{}", i), {.caption = captions[i]}, [&help, i] {
                          help.ChangePage(i);
                      }).grow();
    }
    // The pages stand in the order of the captions, because a tab passes its own index to
    // ChangePage.
    help.pages = {build_gesture_page(dialog.body, toolbar), build_page(dialog.body, kSelection),
                  build_page(dialog.body, kTools)};
    help.ChangePage(0);

    ui::text_button(dialog.actions, "HostHelpButton", {.caption = {"更多帮助", "More help"}},
                    [&] { toolbar.ClickHelp(); });
    ui::text_button(
        dialog.actions, "HelpClose", {.caption = {"知道了", "Got it"}}, [&] { toolbar.CloseHelp(); },
        ui::Emphasis::Primary);
    ui::icon_button(scene.top_right, "HelpButton", language().Button_help, [&] { toolbar.HelpButton(); });
    // A dialog, so above any sheet.
    scene.keys.closes_on_back.emplace(scene.keys.closes_on_back.begin(), [&toolbar] {
        // The state is read before CloseHelp can change it, and the result says whether there was
        // an open dialog to close. With the help shut, the handler does nothing and returns false.
        const bool open = toolbar.helpPanel && toolbar.helpPanel->active();
        if (open) toolbar.CloseHelp();
        return open;
    });
}

}  // namespace tamri
