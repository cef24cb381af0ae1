/*
 * Builds the page that follows an exam and shares its widgets between two controllers on the exam
 * node. EndPanel gets the dial, the figures and the dialog for leaving, while QuestingPanel gets
 * the page itself and the list of right answers. QuestingPanel must already be on the node, so
 * build_question_page has to run first.
 */
#include "app/scenes/exam_scene.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam/results_panel.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using ui::Align;
namespace anchor = ui::anchor;

constexpr float kRingSize = 510, kRingStroke = 34, kDialHeight = 660;
constexpr float kResultRowHeight = 76;

struct Judgement {
    const char* icon;
    const char* chinese;
    const char* english;
    Color color;
};
// The position of an entry is also its index in judgeWordArray, and the entries run from the
// weakest result to the best. Reordering them changes which word a result gets, and a further
// entry needs a further place in that array.
constexpr Judgement kJudgements[] = {
    {"trending_up", "继续努力", "Keep at it", kBad},
    {"thumb_up", "还不错", "Not bad", kWarning},
    {"star", "很优秀", "Very good", kAccent},
    {"stars", "满分！", "Perfect!", kGood},
};

/// An arc whose gap is at the bottom.
ui::Panel& add_arc(Node& dial, std::string name, Color color, float amount) {
    const auto arc = ui::panel(dial, std::move(name), color).size(kRingSize, kRingSize);
    arc->set_style({.radius = ui::Panel::kRound, .outline = kRingStroke, .fill = ui::Panel::Fill::Clockwise});
    arc->set_amount(amount);
    // Turns the arc by half of its own sweep, which centres it on the top and leaves the gap
    // centred at the bottom. An arc of 0.75, for example, sweeps 270 degrees and is turned by 135,
    // leaving 45 degrees open on either side of the lowest point.
    arc.node().set_local_euler({0, 0, 180 * EndPanel::fillPointOver});
    return *arc;
}

void add_dial(Node& parent, EndPanel& results) {
    const auto dial = ui::group(parent, "Dial").height(kDialHeight);
    // The track is drawn at the full length of the arc, and the score ring starts empty over it.
    // Both go through add_arc so that they begin at the same angle.
    add_arc(dial, "RingTrack", kRaised, EndPanel::fillPointOver);
    results.imageScore = add_arc(dial, "ScoreRing", kAccent, 0);
    results.textMove = ui::label(dial, "MovingScore", {}, {.color = kAccentText, .bold = true});
    results.textScore = ui::label(dial, "FinalScore", {}, {.size = 104, .bold = true});
    for (std::size_t i = 0; i < std::size(kJudgements); ++i) {
        const auto& [icon, chinese, english, color] = kJudgements[i];
        // The words lie on top of each other, 0.42 * 510 = 214 units below the centre, where the
        // arc has its gap. They are meant to be seen one at a time.
        const auto word = ui::column(dial, "Judgement").gap(0).at(anchor::kCentre, {0, -0.42f * kRingSize});
        ui::icon(word, "JudgementIcon", icon, kHeadlineSize, color);
        ui::label(word, "JudgementText", {chinese, english}, {.color = color, .bold = true, .align = Align::Centre});
        results.judgeWordArray[i] = word;
    }
}

// The three cards have no width of their own and grow equally, so a long figure shrinks within its
// card and does not widen it.
void add_figures(Node& parent, EndPanel& results) {
    const auto figures = ui::row(parent, "Figures");
    const auto add = [&](std::string name, std::string icon) {
        const auto card =
            ui::card(figures, name + "Card").pad(ui::Insets::sides(kTightGap, kGap)).gap(kTightGap).width(0).grow();
        ui::icon(card, "FigureIcon", std::move(icon), kTitleSize, kAccentText);
        return ui::label(card, std::move(name), {},
                         {.size = kSmallSize, .align = Align::Centre, .max_lines = 1, .shrink = true})
            .height(kTitleSize);
    };
    results.textTotalTime = add("TotalTime", "timer");
    results.textRate = add("Rate", "done_all");
    results.textBestScore = add("BestScore", "grade");
}

// Makes one row of the answer list. QuestingPanel keeps this function and calls it for its rows,
// so nothing is listed when the page is built.
Node& result_row(Node& list) {
    const auto row = ui::row(list, "ImageList");
    row.place([](ui::Placement& p) { p.least_fit.y = kResultRowHeight; });
    ui::label(row, "RightAnswers", {}, {.rich = false}).grow();
    ui::icon(row, "Mark", "check");
    return row;
}

void add_answer_list(Node& parent, QuestingPanel& questions, EndPanel& results) {
    const auto card = ui::card(parent, "Answers").grow();
    ui::label(card, "AnswersCaption", {"正确答案", "Right answers"}, {.size = kSmallSize, .color = kMutedText});
    questions.imageListFather = ui::widget(ui::scroll_view(card, "AnswerList").grow()->content()).gap(0);
    questions.imageList = result_row;
    // Homework does not reveal the right answers, so the whole card is hidden, caption included.
    if (GlobalVariable::is_homework()) card.hidden();

    // The hint is made without a text, and its label is handed to EndPanel to be filled in later.
    // The label is found by the name "HintText", so that name must stay the same in what add_hint
    // builds.
    const auto cover = add_hint(parent, "ClassHidePanel", "school", {}).grow().surface();
    questions.ClassHidePanel = cover;
    results.hand_in_note = cover.node().find("HintText")->get<ui::Label>();
}

}  // namespace

void build_results_page(Node& canvas, Node& exam) {
    auto& results = exam.add<EndPanel>();
    auto& questions = exam.require<QuestingPanel>();
    const ui::Window page = ui::page(canvas, "EndPanel", {"答题结果", "Results"}, [&] { results.Back(); });
    // The page starts hidden, and it is QuestingPanel that holds it, since that controller knows
    // when the last question is done.
    questions.endPanel = page.root.hidden();
    // On an upright screen the answers take the spare height, because their list can scroll while
    // the dial has a fixed height.
    const Halves halves = add_halves(page.body, "Results", Halves::Taller::Second);
    add_dial(halves.first, results);
    add_figures(halves.first, results);
    add_answer_list(halves.second, questions, results);
    ui::text_button(
        halves.second, "AgainButton", {"replay", {"再来一次", "Try again"}}, [&] { results.Again(); },
        ui::Emphasis::Primary)
        .height(kIconButtonSize.y);

    // The cancel callback comes before the one that leaves.
    results.backPanel_2 = add_confirmation(
        canvas, "BackPanel_2", {{"返回", "Back"}, {"要离开答题结果吗？", "Leave these results?"}, {"离开", "Leave"}},
        [&] { results.BackCancel(); }, [&] { results.BackConfirm(); });
}

}  // namespace tamri
