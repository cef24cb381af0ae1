// What the pool makes a lesson's pages of.
#include "app/scenes/lesson_scene.hpp"
#include "app/scenes/page_pieces.hpp"
#include "courseware/elements/audio.hpp"
#include "courseware/elements/pictures.hpp"
#include "courseware/elements/question.hpp"
#include "courseware/elements/video.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using Fit = ui::Picture::Fit;

/// On the light surfaces of answers.
constexpr Color kDarkInk = rgb(0x14202B);

// Makes one button for a page; its label is created without text. The tile and the label are
// separate nodes, and the label is the one called "PageName".
Node& page_button(Node& parent) {
    constexpr float kWidth = 196;
    // Raised as every button of the bar; the page that is shown is marked in the lesson's own colour.
    const auto button = ui::tile(parent, "PPTNavigationButton").size(kWidth, kTouchSize);
    // Two lines and `shrink` keep a long page name within the fixed width, so the buttons of a row
    // stay equally wide.
    const ui::TextStyle style{
        .size = kSmallSize, .align = ui::Align::Centre, .max_lines = 2, .shrink = true, .rich = false};
    // Floating takes the label out of the tile's own layout, so that it covers the tile less a
    // tight gap on each side.
    ui::label(button, "PageName", {}, style).floating().fill(ui::Insets::all(kTightGap));
    button.node().add<NavigationButtonListener>();
    return button;
}

Node& slide(Node& parent) {
    Node& page = ui::group(parent, "Slide");
    // The paper comes first so that it lies under the background picture, which starts without an
    // image. It must not block input, since it covers the whole page.
    ui::panel(page, "Paper", colors::kWhite).fill()->blocks_input = false;
    ui::picture(page, "BackGround", nullptr, Fit::Stretch).fill();
    return page;
}

Node& image(Node& page) {
    const auto picture = ui::picture(page, "ImageElement", nullptr, Fit::Stretch);
    // The controller sits on the picture's own node and needs `img` to reach the picture.
    picture.node().add<ImageController>().img = picture;
    return picture;
}

Node& video(Node& page) {
    constexpr float kButtonSize = 150;
    const auto picture = ui::picture(page, "VideoCompent", nullptr, Fit::Stretch);
    auto& controller = picture.node().add<VideoController>();
    controller.image = picture;
    // A child of the picture, so it moves and hides with the video. It starts hidden.
    controller.PlayButton =
        ui::icon_button(picture, "PlayButton", {"play_arrow"}).size(kButtonSize, kButtonSize).hidden();
    return picture;
}

Node& audio(Node& page) {
    // Sound has nothing to show, so this is a bare node without a picture or a box.
    return page.add_child("AudioSourceCompent").add<AudioController>().node();
}

Node& audio_bar(Node& page) {
    constexpr float kSliderWidth = 420, kTimeWidth = 230;
    const auto bar = ui::toolbar(page, "AudioSlider").at(ui::anchor::kBottom, {0, kMargin}).hidden();
    auto& slider = bar.node().add<AudioSlider>();
    // Both faces are set before the button is made, because the button takes `slider.play` as its
    // first face.
    slider.play = {"play_arrow"};
    slider.pause = {"pause"};
    slider.playButton = ui::icon_button(bar, "AudioPlayButton", slider.play);
    slider.audioTimeSlider = ui::slider(bar, "AudioTimeSlider").width(kSliderWidth);
    slider.audioTimeText =
        ui::label(bar, "AudioTimeText", {}, {.size = kSmallSize, .align = ui::Align::Centre}).width(kTimeWidth);
    return bar;
}

Node& answer_row(Node& panel) {
    constexpr float kLetterWidth = 56;
    // Zero height with `grow` makes the rows share the free height of the panel evenly, however
    // long their texts are.
    const auto row = ui::row(panel, "Answer").height(0).grow().pad(ui::Insets::sides(kMargin, 0));
    row.align(ui::Align::Start, ui::Align::Stretch).node().add<ui::Control>();
    // Added first and floating, so that it lies behind the letter, the text and the mark and takes
    // no place in the row. It starts in the controller's own initial colour.
    ui::panel(row, "backImg", VqaController::initColor, kSmallRadius).floating().fill();
    ui::label(row, "optionText", {}, {.color = kDarkInk, .bold = true, .shrink = true}).width(kLetterWidth);
    ui::label(row, "AnswerText", {}, {.color = kDarkInk, .shrink = true, .rich = false}).grow();
    ui::icon(row, "Mark", "radio_button_unchecked", kTitleSize, kDarkInk);
    return row;
}

Node& question(Node& page) {
    constexpr float kQuestionSize = 48;
    Node& root = ui::group(page, "Vqa");
    auto& controller = root.add<VqaController>();
    const auto panel = ui::card(root, "QuestionPanel").fill().pad(kMargin).hidden();
    controller.basePanel = panel;
    const ui::TextStyle style{.size = kQuestionSize, .bold = true, .shrink = true, .rich = false};
    controller.questionText = ui::label(panel, "QuestionText", {}, style).height(0).grow();
    // The function itself is handed over, not a row: the number of answers is not known here.
    controller.answer = answer_row;

    const auto confirm = ui::row(panel, "EnsurePanel").height(0).grow().align(ui::Align::End, ui::Align::Stretch);
    ui::label(confirm, "Hint", {"本题有多个正确答案", "Several answers are right"},
              {.color = kMutedText, .shrink = true})
        .grow();
    // The handler holds a reference to the controller, which is on `root` above this button, so
    // the button must stay under that root.
    ui::text_button(
        confirm, "EnsureButton", {.caption = {"确定", "Confirm"}}, [&controller] { controller.showResult(); },
        ui::Emphasis::Primary);
    controller.ensurePanel = confirm;
    controller.clipIsTrue = right_answer_sound();
    controller.clipIsFalse = wrong_answer_sound();
    return root;
}

}  // namespace

// The order must match the fields of `LessonTemplates`. The seven functions share one signature,
// so the compiler would not notice two that were swapped.
LessonTemplates lesson_templates() {
    return {page_button, slide, image, video, audio, audio_bar, question};
}

}  // namespace tamri
