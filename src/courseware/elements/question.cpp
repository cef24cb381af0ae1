/*
 * Asks a question over the page, judges the answer and lets the lesson go on. In the timed player
 * Do opens it once per visit, and in the presenter a step does; both go through initVqa, which
 * reads the file, builds a row per answer and moves the node from its slide to a layer on top. A
 * tap marks a row, and showResult judges at once if there is at most one right answer, or when it
 * is called if there are several. endQa drops the rows but leaves the node on the layer, and
 * closeVqa takes it back to its slide. isEnd blocks taps whenever no question is open for
 * answering.
 */
#include "courseware/elements/question.hpp"

#include <algorithm>

#include "core/debug_log.hpp"
#include "courseware/driver.hpp"
#include "courseware/pool.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/kit.hpp"
#include "engine/ui/theme.hpp"

namespace tamri {
namespace {

/// A row is this much higher than the element, in design pixels.
constexpr float kRowAllowance = 25;
/// An answer's letters are this much smaller than the question's.
constexpr float kSmallerBy = 10;
// In seconds, between a right answer and the message that lets the lesson go on.
constexpr float kGoOnDelay = 1;

/// Makes a statement's one answer into two, of which the first is right.
void offer_yes_and_no(std::vector<Answer>& answers) {
    // Only the exact text "True" counts as holding. For "False" the result is "No" as the right
    // answer, followed by "Yes" as the wrong one.
    const bool holds = answers[0].isAnswer == "True";
    answers = {{.content = holds ? "Yes" : "No", .isAnswer = "True"},
               {.content = holds ? "No" : "Yes", .isAnswer = "False"}};
}

void move_to_front_of(Node& node, Node& parent) {
    node.set_parent(&parent, Keep::Local);
    node.set_sibling_index(0);
}

}  // namespace

void VqaController::InitCompent(int page) {
    pageNum = page;
    // Remembered before show moves the node to the top layer, as closeVqa needs it for the way
    // back.
    slide = node().parent();
    node().set_sibling_index(0);
    audioSc = node().add<SoundPlayer>();
    ui::on_screen_shape(node(), [this](bool) {
        // A changed screen shape needs a new layout only while there are rows to lay out.
        if (!answers.empty()) place();
    });
}

void VqaController::Init() {
    PPTController::Instance->topCanvas->set_active(false);
    PPTController::Instance->PageSliderCanvas->set_active(false);
    BaseController::Init();
    basePanel->set_active(false);
    // Clearing asked_ lets Do ask the question again on a new visit.
    asked_ = isEnd = false;
}

void VqaController::Do(float slideTime) {
    // asked_ is set by endQa, which initVqa calls before it loads anything, so a question whose
    // file is missing is not tried again on every call.
    if (!presenting() && !asked_ && slideTime >= currentVqa->appearTime) initVqa();
}

void VqaController::GoDie(float) {
    endQa();
    // The node lies off its slide only while the question is on the top layer.
    if (node().parent() != slide) closeVqa();
}

void VqaController::DoAnimation(const PPTAnimation& ani) {
    if (!take_step(*currentVqa, ani)) return;
    if (ani.action == PPTAction::entr) initVqa();
    if (ani.action == PPTAction::exit) GoDie(ani.slideTime);
}

bool VqaController::receive(std::string_view message, const std::any& argument) {
    if (message == "endQa") {
        endQa();
    } else if (message == "closeVqa") {
        closeVqa();
    } else {
        return BaseController::receive(message, argument);
    }
    return true;
}

// Opening

Vqa* VqaController::loadVqa(const std::string& fileName) {
    // For "SL_q3" the names tried are "SL_q3", "SL_q3" again, "YL_q3" and "q3"; for "q3" they are
    // "q3", "SL_q3", "YL_q3" and "q3". The first file that exists decides, even if no question is
    // found in it.
    const std::string plain = replace_all(replace_all(fileName, "SL_", ""), "YL_", "");
    std::string path;
    for (const std::string& name : {fileName, "SL_" + plain, "YL_" + plain, plain}) {
        path = page_file(pageNum, name);
        if (!std::filesystem::is_regular_file(path)) continue;
        std::optional<Vqa>& question = currentVqa->vqa;
        question = parse_question(read_text_file(path)).vqa;
        // Points into currentVqa, so it holds only until the next load replaces the question.
        return question ? &*question : nullptr;
    }
    DebugLog::DebugLogInfo("loadVqa not exists:" + path);
    return nullptr;
}

void VqaController::initVqa() {
    if (!presenting()) node().send_upwards("PausePlaying");
    // Clears away the rows of an earlier showing and leaves isEnd set, so the early returns below
    // end with a question that takes no taps.
    endQa();
    Vqa* loaded = loadVqa(currentVqa->fileName);
    if (!loaded) return;
    Vqa& question = *loaded;
    if (question.type == Vqa::kYesOrNo) {
        // The file was read afresh just now, so a statement has its single answer again even if it
        // was made into two on an earlier showing.
        if (question.answers.size() != 1) return;
        offer_yes_and_no(question.answers);
    }
    isEnd = false;

    questionText->set_text(trim(question.content));
    for (const Answer& option : question.answers) add_row(option);
    // Counts the rows, so it must come after they are added. The panel is needed only when several
    // answers are right.
    ensurePanel->set_active(!isSingleAnswer());
    ensurePanel->set_sibling_index(ensurePanel->parent()->child_count());
    // Comes before place, which measures with the canvas above the node, and that is the top
    // layer's only after the move.
    show();
    place();
}

void VqaController::place() {
    ElementBaseClass geometry = copy(*currentVqa);
    // One share for the question and one for each answer: an element 100 high with three answers
    // gets (100 + 25) * 4 = 500.
    geometry.h = (geometry.h + kRowAllowance) * static_cast<float>(answers.size() + 1);
    InitRect(geometry);
    if (!screen().landscape() && PPTGlobal::Set_Height > 0) keep_designed_size(geometry);
}

// Turns the anchors into screen pixels, enlarges and shifts the box there, and turns it back into
// shares of the stage. In height, with a stage from 700 to 1300, anchors 0.4 and 0.6, a screen of
// 2000, a margin of 20 and a designed height of 500: the box from 940 to 1060 grows around 1000 to
// 750 to 1250, which gives anchors of about 0.08 and 0.92.
void VqaController::keep_designed_size(const ElementBaseClass& geometry) {
    const Rect stage = stage_area();
    const Vec2 room = screen().size();
    const float unit = node().first_upwards<ui::Canvas>()->scale();
    const float margin = ui::theme::kMargin * unit;
    ui::Box& box = ui::Box::of(node());
    ui::Placement placement = box.placement();
    const Vec2 low = stage.min() + stage.size() * placement.anchor_min;
    const Vec2 high = stage.min() + stage.size() * placement.anchor_max;
    const Vec2 designed = Vec2(geometry.w, geometry.h) * (kDesignPageHeight / PPTGlobal::Set_Height * unit);
    // Limiting the size to the room inside the margins also keeps the lower bound of the clamp
    // below from passing the upper one.
    const Vec2 size = glm::min(glm::max(high - low, designed), room - 2 * margin);
    const Vec2 centre = glm::clamp((low + high) / 2.f, margin + size / 2.f, room - margin - size / 2.f);
    placement.anchor_min = (centre - size / 2.f - stage.min()) / stage.size();
    placement.anchor_max = (centre + size / 2.f - stage.min()) / stage.size();
    box.set_placement(placement);
}

void VqaController::add_row(const Answer& option) {
    // The handler keeps this index and not a reference to its Row, since the vector may move its
    // rows as it grows.
    const std::size_t index = answers.size();
    Node& row = answer(*basePanel);
    row.set_name(option.isAnswer);
    const auto write = [&](const char* child, std::string text) {
        auto& label = row.find_below(child)->require<ui::Label>();
        ui::TextStyle style = label.style();
        style.size = questionText->style().size - kSmallerBy;
        label.set_style(style);
        label.set_text(std::move(text));
    };
    write("AnswerText", trim(option.content));
    // The letters start again after Z: index 0 is A, 25 is Z and 26 is A once more.
    write("optionText", std::string(1, static_cast<char>('A' + index % ('Z' - 'A' + 1))));
    row.require<ui::Control>().clicked.connect([this, index] { selectAnswer(index); });
    answers.emplace_back(Row{row, option.isAnswer == "True"}).paint(initColor, "radio_button_unchecked");
}

void VqaController::show() {
    Node& layer = *PPTResourcePool::instance->VqaTopCanvas;
    layer.set_active(true);
    basePanel->set_active(true);
    move_to_front_of(node(), *layer.find("Stage"));
}

// Answering

/// The mark says what the colour says, as the two blues are close and not everyone can tell red from green.
void VqaController::Row::paint(Color color, const char* mark) const {
    node->find_below("backImg")->require<ui::Panel>().set_color(color);
    node->find_below("Mark")->require<ui::Icon>().set_icon(mark);
}

bool VqaController::isSingleAnswer() const {
    // A question without a right answer counts as single too, so it is judged at the first tap.
    return std::ranges::count_if(answers, &Row::right) <= 1;
}

void VqaController::selectAnswer(std::size_t row) {
    if (isEnd) return;
    Row& tapped = answers.at(row);
    // A second tap takes the choice back, which matters only with several right answers; with one,
    // the first tap is already judged.
    tapped.chosen = !tapped.chosen;
    tapped.paint(tapped.chosen ? selectColor : initColor,
                 tapped.chosen ? "radio_button_checked" : "radio_button_unchecked");
    if (isSingleAnswer()) showResult();
}

void VqaController::showResult() {
    // Judges once: a repeated call finds isEnd set and returns.
    if (std::exchange(isEnd, true)) return;
    for (const Row& row : answers) {
        // Right rows are marked whether chosen or not, so the learner sees what was missed. Wrong
        // rows that were not chosen keep their look.
        if (row.right) {
            row.paint(rightColor, "check_circle");
        } else if (row.chosen) {
            row.paint(errorColor, "cancel");
        }
    }
    // The choice must match exactly. If A and C are right, choosing only A is wrong, and so is
    // choosing A, B and C.
    const bool right = std::ranges::all_of(answers, [](const Row& row) { return row.chosen == row.right; });
    audioSc->play(right ? clipIsTrue : clipIsFalse);
    // After a wrong answer the question stays on show, with the right rows marked, and nothing is
    // sent.
    if (!right) return;
    // The handle is kept so that closeVqa can cancel the message during the delay.
    going_on_ = run([]() -> Task<> {
        co_await real_seconds(kGoOnDelay);
        PPTController::Instance->node().send("goOn");
    });
}

// Closing

void VqaController::endQa() {
    basePanel->set_active(false);
    // The list is emptied before the nodes are destroyed, so nothing finds rows in it whose nodes
    // are gone.
    for (const Row& row : std::exchange(answers, {})) row.node->destroy_now();
    asked_ = isEnd = true;
}

void VqaController::closeVqa() {
    DebugLog::DebugLogInfo("closeVqa");
    going_on_.cancel();  // the learner has moved on already, and may pause again
    asked_ = isEnd = true;
    // Back to the first place among the slide's children, where InitCompent had put it. The rows
    // stay until the next endQa.
    move_to_front_of(node(), *slide);
    basePanel->set_active(false);
}

}  // namespace tamri
