// What the pool makes a lesson's pages of.
#include "app/scenes/lesson_scene.hpp"
#include "courseware/elements/pictures.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using Fit = ui::Picture::Fit;

/// On the light surfaces of page buttons and answers.
constexpr Color kDarkInk = rgb(0x14202B);

Node& page_button(Node& parent) {
    constexpr float kWidth = 210;
    const auto button = ui::tile(parent, "PPTNavigationButton").size(kWidth, kTouchSize);
    button->set_tint(colors::kWhite);
    const ui::TextStyle style{.size = kSmallSize,
                              .color = kDarkInk,
                              .align = ui::Align::Centre,
                              .max_lines = 2,
                              .shrink = true,
                              .rich = false};
    ui::label(button, "PageName", {}, style).floating().fill(ui::Insets::all(kTightGap));
    button.node().add<NavigationButtonListener>();
    return button;
}

Node& slide(Node& parent) {
    Node& page = ui::group(parent, "Slide");
    ui::panel(page, "Paper", colors::kWhite).fill()->blocks_input = false;
    ui::picture(page, "BackGround", nullptr, Fit::Stretch).fill();
    return page;
}

Node& image(Node& page) {
    const auto picture = ui::picture(page, "ImageElement", nullptr, Fit::Stretch);
    picture.node().add<ImageController>().img = picture;
    return picture;
}

}  // namespace

LessonTemplates lesson_templates() {
    return {.PPTNavigationButton = page_button, .Slide = slide, .ImageElement = image};
}

}  // namespace tamri
