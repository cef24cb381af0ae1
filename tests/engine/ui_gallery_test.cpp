/*
 * Fills one offscreen canvas in stages with tools, a card, lists and a dialog, and captures the
 * screen after the stages. The add_ helpers only build nodes; shoot() runs the frames, takes the
 * picture and hands it back, and surface_of() reads one pixel of it to tell a widget's state by
 * its colour. The suite runs twice, since one bool picks both the screen and the language. The
 * stages build on each other: later ones are drawn over what is already there, and the press check
 * needs the first picture for comparison.
 */
#include <fmt/format.h>
#include <cstdlib>

#include "engine/render/camera.hpp"
#include "engine/ui/interface.hpp"
#include "engine/ui/kit.hpp"
#include "support/engine_test.hpp"

// Draws every widget. To look at the pictures, name a folder for them in TAMRI_SHOTS.
namespace tamri::ui {
namespace {

using namespace theme;

void add_tools(Node& root) {
    icon_button(root, "Back", {"arrow_back"}).at(anchor::kTopLeft, {kMargin, -kMargin});
    title(root, "Title", {"人体骨骼", "Skeleton"}).at(anchor::kTopLeft, {160, -46});
    const auto bar = toolbar(root, "Tools").at(anchor::kTopLeft, {kMargin, -160});
    // Switched off right after it is made, so that the pictures also show a button that can't be
    // used.
    icon_button(bar, "Undo", {"undo", {"撤销", "Undo"}})->set_interactable(false);
    icon_button(bar, "Hide", {"visibility_off", {"隐藏", "Hide"}});
    icon_button(bar, "Fade", {"opacity", {"透明其他", "Fade all the others"}});
    icon_button(bar, "Several", {"checklist", {"多选", "Multi-select"}, true});
    icon_button(bar, "Reset", {"restart_alt", {"复位", "Reset"}});
}

void add_card(Node& root) {
    const auto info = card(root, "Info").width(1000).at(anchor::kTopLeft, {kMargin, -330});
    label(info, "Text",
          {"<b>股骨</b>是人体<color='#02BAE6'>最长</color>的骨，上端以股骨头与髋臼构成髋关节，下端参与构成膝关节。"
           "<size=26><i>Os femoris</i></size>",
           "The <b>femur</b> is the <color='#02BAE6'>longest</color> bone; its head meets the acetabulum in the hip "
           "joint. <size=26><i>Os femoris</i></size>"});
    slider(info, "Slider")->set_value(0.4f);
    progress_bar(info, "Progress")->set_amount(0.7f);
    const auto inputs = row(info, "Inputs");
    field(inputs, "Field", {"搜索结构", "Search structures"}).grow();
    dropdown(inputs, "Side", {{"左侧", "Left"}, {"右侧", "Right"}, {"两侧", "Both sides"}}).width(300);
    const auto buttons = row(info, "Buttons");
    text_button(buttons, "Primary", {"check", {"确定", "OK"}}, {}, Emphasis::Primary).grow();
    text_button(buttons, "Normal", {"", {"取消", "Cancel"}}).grow();
    text_button(buttons, "Quiet", {"", {"更多", "More"}}, {}, Emphasis::Quiet).grow();
    text_button(buttons, "Danger", {"delete", {"删除", "Delete"}}, {}, Emphasis::Danger).grow();
}

void add_list(Node& parent) {
    // Runs twice on the same canvas, for the sheet and for the page. Its node names are then no
    // longer unique, so the test looks none of them up by name.
    Node& rows = scroll_view(parent, "List").grow()->content();
    toggle(rows, "Check", {"显示标签", "Show labels"})->set_value(true);
    // The group is a component of the list's own content node, which also holds the toggle that
    // points to it.
    toggle(rows, "Radio", {"仅骨骼", "Bones only"}, &rows.add<ToggleGroup>());
    list_row(rows, "Chosen", {"bookmark", {"股骨", "Femur"}, true});
    list_row(rows, "Long",
             {"", {"左侧旋股外侧动脉降支", "Descending branch of the left lateral circumflex femoral artery"}});
    list_row(rows, "Picture", {"", {"图片", "Picture"}, false, std::make_shared<Texture>(Image(8, 8, kWarning))});
    for (int row = 0; row < 12; ++row) list_row(rows, "Row", {"", {"胫骨", "Tibia"}});
}

// The parameter is true for a 1920 by 1080 screen in English, and false for the fixture's default
// screen in Chinese.
class Gallery : public EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    Gallery() : EngineTest({.surface = Surface::Offscreen}) {
        if (GetParam()) screen().resize(1920, 1080);
        use_english(GetParam());
        make_node("Camera").add<Camera>().backdrop = kBackdrop;
    }

    // Frames run first so that changes made since the last picture are laid out and drawn. Without
    // TAMRI_SHOTS nothing is written; with it, "widgets" becomes widgets-wide.png or
    // widgets-upright.png.
    Image shoot(const std::string& name) {
        frames();
        const Image image = screen().capture();
        if (const char* shots = std::getenv("TAMRI_SHOTS")) {
            write_file(fmt::format("{}/{}-{}.png", shots, name, GetParam() ? "wide" : "upright"), encode_png(image));
        }
        return image;
    }

    // The node found is dereferenced at once, so the name must exist in the scene.
    static Rect rect_of(std::string_view name) { return Box::of(*find_node(name)).screen_rect(); }
    /// The colour just inside a widget's left edge.
    static Vec3 surface_of(const Image& image, std::string_view name) {
        // The cast drops the fraction: a left edge at 40.6 is sampled in column 45. Half way up
        // and so near the edge, the pixel shows the button's surface instead of its caption.
        return image.at(static_cast<int>(rect_of(name).x) + 5, static_cast<int>(rect_of(name).centre().y));
    }
};

TEST_P(Gallery, DrawsEveryWidgetInItsState) {
    Node& root = canvas("Canvas");
    add_tools(root);
    add_card(root);
    add_list(sheet(root, "Sheet", {"结构列表", "Structures"}, {}).body);
    // Kept for the press check further down, which needs the colour of the untouched button.
    const Image plain = shoot("widgets");
    // "Several" was made switched on, which paints it in the accent colour; "Normal" has the
    // default emphasis and shows the raised one.
    EXPECT_LT(glm::distance(surface_of(plain, "Several"), Vec3(kAccent)), 0.02f);
    EXPECT_LT(glm::distance(surface_of(plain, "Normal"), Vec3(kRaised)), 0.02f);

    tap(rect_of("Side").centre());
    shoot("popup");
    // A tap in the corner closes the open list, so that it is not in the next picture.
    tap({1, 1});

    tap(rect_of("Field").centre());
    input().push(TextEvent{"股骨"});
    // Unfinished input on top of committed text, so the picture shows both in one field.
    input().push(CompositionEvent{"tou"});
    shoot("typing");

    // No end of this touch follows, so the button is still held when the screen is captured.
    input().push(TouchEvent{0, TouchPhase::Began, rect_of("Normal").centre()});
    frames();
    EXPECT_GT(surface_of(screen().capture(), "Normal").g, surface_of(plain, "Normal").g + 0.05f);

    add_list(page(root, "Page", {"书签", "Bookmarks"}, {}).body);
    const Window question = dialog(root, "Dialog", {"删除书签", "Delete bookmark"});
    label(question.body, "Text",
          {"删除后无法恢复，确定要删除吗？", "This cannot be undone. Do you want to delete it?"});
    text_button(question.actions, "No", {"", {"取消", "Cancel"}});
    text_button(question.actions, "Yes", {"", {"删除", "Delete"}}, {}, Emphasis::Primary);
    EXPECT_LT(glm::distance(surface_of(shoot("dialog"), "Yes"), Vec3(kAccent)), 0.02f);
}

// Bool() yields false and true, hence the upright Chinese run and the wide English one.
INSTANTIATE_TEST_SUITE_P(UprightChineseAndWideEnglish, Gallery, ::testing::Bool());

}  // namespace
}  // namespace tamri::ui
