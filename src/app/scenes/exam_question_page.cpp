/*
 * Builds the page on which a question is answered and wires it to a QuestingPanel on the exam
 * node. The builders for the header, texts, media and actions store their widgets in the panel's
 * fields, and presses travel back through callbacks that call the panel's methods. Options are not
 * made here: the panel receives two factories, one for the plain list and one for the grid beside
 * the media. PictureControl and MovieControl sit on the same node and share the stage with the
 * camera that draws the structures.
 */
#include "app/scenes/exam_scene.hpp"
#include "controls/video_player.hpp"
#include "core/settings.hpp"
#include "engine/media/sound.hpp"
#include "engine/media/video.hpp"
#include "engine/render/screen.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam/question_picture.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using ui::Align;
namespace anchor = ui::anchor;

constexpr float kLetterSize = 72;
constexpr float kTextOptionHeight = 112;
/// With the gap, each further row of the grid pushes the earlier ones up by 119 units.
constexpr float kGridOptionHeight = 107, kGridGap = 12;
constexpr float kTimerSize = 96, kTimerStroke = 9;
constexpr float kLongestQuestion = 420;

/// Keeps a camera's picture within this node's box.
class Stage : public Component {
public:
    explicit Stage(Camera& camera) : camera_(camera) {}

    // Turns the box's place on the screen into fractions of the screen: a box that starts at 270
    // on a screen 1080 wide gets x = 0.25. An empty box leaves the viewport as it was, so the
    // camera is not given a picture of no size.
    void late_update() override {
        const Rect area = ui::Box::of(node()).screen_rect();
        const Vec2 whole = screen().size();
        if (!area.empty())
            camera_->viewport = {area.x / whole.x, area.y / whole.y, area.width / whole.x, area.height / whole.y};
    }

private:
    Handle<Camera> camera_;
};

// Makes one option as a row of a letter and a text, and returns the three widgets in the order in
// which MyButton holds them. With `fixed_height` the text shrinks to fit its cell; without it the
// option grows with its text.
QuestingPanel::MyButton add_option(Node& parent, ui::Insets padding, bool fixed_height) {
    const auto button = ui::tile(parent, "Option").pad(padding).gap(0).align(Align::Start, Align::Centre);
    button.arrange([](ui::Arrangement& a) { a.kind = ui::Arrangement::Kind::Row; });
    // This is a lower limit and not a height, so a short text still gives a row that is easy to
    // press while a long one can make it taller.
    button.place([](ui::Placement& p) { p.least_fit.y = kTextOptionHeight; });
    const auto letter = ui::text_button(button, "Letter", {}).pad(0).size(kLetterSize, kLetterSize);
    // Without a least width, a long text beside it could squeeze the letter.
    letter.place([](ui::Placement& p) { p.min_size.x = kLetterSize; });
    const auto text =
        ui::label(button, "OptionText", {}, {.color = colors::kWhite, .shrink = fixed_height, .rich = false}).grow();
    if (fixed_height) text.height(kGridOptionHeight);
    return {button, letter, text};
}

// Lays the widgets out from left to right; the spacer pushes those added after it to the right
// end, so the order of the calls is the order on the screen.
void add_header(Node& page, QuestingPanel& panel) {
    const auto header = ui::row(page, "Header");
    ui::icon_button(header, "GiveUpButton", {"close"}, [&] { panel.ResetButton(); })->set_tint(colors::kClear);
    panel.textQuestionIndex = ui::title(header, "QuestionIndex");
    panel.questionTip = ui::label(header, "QuestionTip", {}, {.size = kSmallSize, .color = kAccentText})
                            .pad(ui::Insets::sides(kMargin, kTightGap))
                            .surface(kSelected, ui::Panel::kRound);
    panel.rightImage = ui::icon(header, "RightImage", "check_circle", kLetterSize, ScenceData::buttonIsTrue);
    panel.falseImage = ui::icon(header, "FalseImage", "cancel", kLetterSize, ScenceData::buttonIsFalse);
    ui::spacer(header);

    // Authors check a bank by going straight to a question's number.
    panel.input = ui::field(header, "JumpInput", {"题号", "No."}).hidden();
    panel.listen(panel.input->finished, [&](const std::string& number) { panel.skipQuestion(number); });
    if (settings().development) {
        // Binds the field's own node by reference, so the button needs nothing from the panel once
        // it is made. Each press flips the field between shown and hidden.
        ui::icon_button(header, "JumpButton", {"redo"},
                        [&input = panel.input->node()] { input.set_active(!input.active()); });
    }

    // In homework a running score would give the answers away.
    panel.textScore = ui::label(header, "Score", {}, {.color = kMutedText}).pad(kGap);
    panel.textScore->node().set_active(!GlobalVariable::is_homework());

    // The countdown is a ring with a stroke of 9 units that fills clockwise. The panel gets the
    // ring and the number inside it as separate fields, so both have to be updated as time passes.
    const auto timer = ui::panel(header, "Image-Time", kWarning).size(kTimerSize, kTimerSize);
    timer->set_style({.radius = ui::Panel::kRound, .outline = kTimerStroke, .fill = ui::Panel::Fill::Clockwise});
    panel.imageTimeDown = timer;
    panel.textTimeDown = ui::label(timer, "TimeDown", {}, {.bold = true, .align = Align::Centre}).fill();
}

// Makes two labels for the question, one at title size and one at size 58, and gives the panel
// both. They share a height limit of 420, past which the text shrinks, while the width limit of a
// million units is in effect none.
void add_question_texts(Node& page, QuestingPanel& panel) {
    const auto add = [&](std::string name, float size, float padding) {
        return ui::label(page, std::move(name), {}, {.size = size, .bold = true, .shrink = true, .rich = false})
            .pad(ui::Insets::sides(kGap, padding))
            .max_size(1e6f, kLongestQuestion);
    };
    panel.questionText = add("QuestionText", kTitleSize, kTightGap);
    const auto big = add("QuestionTextBig", 58, 0);
    // The label is captured by value because this callback is kept and runs after the function has
    // returned. Upright screens get the wider padding above and below.
    ui::on_screen_shape(big,
                        [big](bool landscape) { big.pad(ui::Insets::sides(kGap, landscape ? kGap : 2 * kPadding)); });
    panel.questionTextBig = big;
}

// Puts two frames on the stage, one for a picture and one for a video. Both start hidden, and each
// controller gets its own frame as `obj`.
void add_picture_and_video(Node& stage, Node& exam) {
    auto& picture = exam.add<PictureControl>();
    const auto frame = ui::group(stage, "PictureFrame").surface().hidden();
    picture.obj = frame;
    picture.image = ui::picture(frame, "QuestionPicture").fill(ui::Insets::all(kGap));
    picture.missing_hint = add_hint(frame, "MissingMedia", "broken_image",
                                    {"这道题的资源无法显示", "This question's media cannot be shown"})
                               .fill()
                               .hidden();

    auto& movie = exam.add<MovieControl>();
    const auto screen = ui::group(stage, "VideoFrame").surface().hidden();
    movie.obj = screen;
    movie.image = ui::picture(screen, "QuestionVideo").fill(ui::Insets::all(kGap));
    movie.vPlayer = exam.add<VideoPlayer>();
    // A video that cannot be shown falls back to the picture side, under the name "404".
    movie.listen(movie.unavailable, [&] { picture.initImage("404"); });
    // Stopping the video stops the picture too, so a fallback picture does not stay behind after
    // its question.
    movie.listen(movie.stopped, [&] { picture.stop(); });
}

// On an upright screen the stage takes the spare height and the options keep to what they need.
void add_media_view(Node& page, QuestingPanel& panel, Camera& camera) {
    const Halves halves = add_halves(page, "Media", Halves::Taller::First);
    panel.mediaView = halves.whole;
    const auto stage = ui::group(halves.first, "Stage").grow();
    // The component sits on the stage node itself, so the viewport follows that node through
    // changes of layout or screen shape.
    stage.node().add<Stage>(camera);
    add_picture_and_video(stage, panel.node());

    panel.ModelButtonPanel = ui::group(stage, "ModelButtonPanel");
    panel.resetButton =
        ui::icon_button(*panel.ModelButtonPanel, "ResetButton", {"center_focus_strong", {"复位", "Reset"}})
            .at(anchor::kBottomRight);

    halves.second.align(Align::Centre, Align::Stretch);
    panel.optionGrid = ui::grid(halves.second, "OptionGrid", {ui::kFit, kGridOptionHeight}, 2).gap(kGridGap);
    // Cells of the grid have a set height, so these options shrink their text, unlike those of the
    // plain list.
    panel.initButton = [](Node& grid) { return add_option(grid, {.left = kGap, .right = kTightGap}, true); };
}

void add_actions(Node& page, QuestingPanel& panel) {
    const auto actions = ui::row(page, "Actions").pad({.top = kGap});
    const auto add = [&](std::string name, ui::Face face, ui::Action action, ui::Emphasis emphasis) {
        // A width of zero with growth shares the row equally among the visible buttons, whatever
        // the length of their captions.
        return ui::text_button(actions, std::move(name), std::move(face), std::move(action), emphasis)
            .size(0, kIconButtonSize.y)
            .grow();
    };
    using enum ui::Emphasis;
    panel.deleteButton = add("DeleteButton", {"delete", {"移除错题", "Remove"}}, [&] { panel.deleteMethod(); }, Danger);
    panel.lastButton = add("LastButton", {.caption = {"上一题", "Previous"}}, [&] { panel.lastQuestion(); }, Normal);
    panel.showAnswerButton =
        add("ShowAnswerButton", {"visibility", {"显示答案", "Answer"}}, [&] { panel.showAnswer(); }, Normal);
    // Hidden in homework for the same reason as the score. It is decided once, when the page is
    // built.
    panel.showAnswerButton->node().set_active(!GlobalVariable::is_homework());
    panel.nextButton = add("NextButton", {.caption = {"下一题", "Next"}}, [&] { panel.NextButton(); }, Primary);
}

/// The structures are drawn over a backdrop that fills the screen, and not just their stage.
void add_backdrop(Camera& camera) {
    constexpr int kModelOrder = 5;
    auto& behind = make_node("ModelBgCamera").add<Camera>();
    // With no layers this camera draws no objects, just its backdrop.
    behind.layers = 0;
    // Moves the backdrop out and leaves the model camera without one. If it kept it, the backdrop
    // would be confined to the stage along with the structures.
    behind.backdrop = std::exchange(camera.backdrop, std::nullopt);
    camera.order = kModelOrder;
}

}  // namespace

void build_question_page(Node& canvas, Node& exam, Camera& camera) {
    // The panel goes on the node before any widget is made, because the builders below fill its
    // fields and bind their callbacks to it.
    auto& panel = exam.add<QuestingPanel>();
    panel.audioSc = exam.add<SoundPlayer>();
    panel.clipIsTrue = right_answer_sound();
    panel.clipIsFalse = wrong_answer_sound();
    add_backdrop(camera);
    const auto page = ui::column(canvas, "QuestingPanel").fill().pad(kMargin).hidden();
    panel.questingPanel = page;
    add_header(page, panel);
    add_question_texts(page, panel);
    panel.scrollView = ui::scroll_view(page, "Options").grow();
    ui::widget(panel.scrollView->content()).gap(kGap);
    panel.optionItems = [](Node& list) { return add_option(list, ui::Insets::sides(kMargin, kGap), false); };
    add_media_view(page, panel, camera);
    add_actions(page, panel);

    // The first callback answers a refusal and the second a confirmation. Swapping them would end
    // the practice when the user chose to stay.
    panel.QueBackPanel = add_confirmation(
        canvas, "QueBackPanel",
        {{"结束答题", "Give up"},
         {"本次答题的进度不会保留，确定结束吗？", "Your progress will be lost. Give up?"},
         {"结束", "Give up"}},
        [&] { panel.cancelReset(); }, [&] { panel.ConfirmReset(); });
    // The same order holds here: cancel first, then hand in.
    panel.testEndPanel = add_confirmation(
        canvas, "TestEndPanel",
        {{"交卷", "Hand in"},
         {"已是最后一题，确定交卷吗？", "That was the last question. Hand in?"},
         {"交卷", "Hand in"}},
        [&] { panel.testEnterEndCancle(); }, [&] { panel.testEnterEnd(); });
}

}  // namespace tamri
