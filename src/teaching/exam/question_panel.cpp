// QuestingPanel: the way through an exam, the judging, and the timer.
#include "teaching/exam/question_panel.hpp"

#include "core/debug_log.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "teaching/exam/error_store.hpp"
#include "teaching/exam/start_panel.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {
namespace {

const PerRun kRecords{QuestingPanel::selecteds};

constexpr float kFirstQuestionSeconds = 15;

bool exam_is_running() {
    return ScenceData::currentState == ScenceState::exam;
}

// The number is the part after the last dot: both "7.12" and "12" give 12. There is none if that
// part is not a number.
std::optional<int> number_of(const Question& question) {
    return parse_int(split(question.qid, '.').back());
}

}  // namespace

// Null means that no question is showing: before init, after ResetFactor, or one step past the
// last question, which is how changQueation notices the end. The bound is the size of `selecteds`,
// since that list is emptied when an exam is given up, while the questions are not.
const Question* QuestingPanel::current() const {
    return questionIndex < std::ssize(selecteds) ? &ScenceData::questions.at(questionIndex) : nullptr;
}

void QuestingPanel::start() {
    listen(resetButton->clicked, [this] { resetHighLight(); });
}

void QuestingPanel::update() {
    if (!exam_is_running() || !current()) return;
    if (current()->questionType == Question::QuestionType::model) advance_flash();
    // The countdown stands still once the question has been judged.
    if (ScenceData::isOpenTime && !isSelect) TimeControl();
}

void QuestingPanel::on_destroy() {
    // An exam that is broken off must not go on in the next scene.
    ScenceData::currentState = ScenceState::rePrepare;
    selecteds.clear();
}

// Showing a question

void QuestingPanel::init() {
    imageTimeDown->node().set_active(ScenceData::isOpenTime);
    lastButton->node().set_active(GlobalVariable::is_homework() && !ScenceData::isOpenTime);
    lastButton->set_interactable(false);
    input->node().set_active(false);
    ScenceData::score = 0;
    show_score();
    questionIndex = 0;
    // The shuffle has to come before the first question is shown, because the entries of
    // `selecteds` belong to places in the shuffled list.
    DisturbAnswer();
    ScenceData::questionTotal = std::ssize(ScenceData::questions);
    // Each entry stays empty until its question is first shown.
    selecteds.assign(ScenceData::questions.size(), std::nullopt);
    ScenceData::currentState = ScenceState::exam;
    frame_clock().scale = 1;
    initQuestion();
    // initQuestion sets the timer to `totalTime`, so the first question's own time has to be set
    // after it.
    timeDown = kFirstQuestionSeconds;
}

void QuestingPanel::DisturbAnswer() {
    auto& questions = ScenceData::questions;
    const int count = std::ssize(questions);
    // A single question has no other place to go to.
    if (count < 2) return;
    for (int swaps = 0; swaps < count; ++swaps) {
        const int x = random_int(0, count);
        // The offset wraps round: with four questions, x = 3 and an offset of 2 give place 1.
        std::swap(questions[x], questions[(x + random_int(1, count)) % count]);
    }
}

void QuestingPanel::initQuestion() {
    Question& question = ScenceData::questions.at(questionIndex);
    put_models_away();
    isSelect = false;
    // The first visit fixes the order of the options. A return uses the same order, because the
    // marks are kept as indices into it and a new shuffle would move them to other options.
    if (auto& answer = selecteds.at(questionIndex); !answer) {
        answer =
            Selected{.randomAnswers = question.getRadomAnswer(), .questionIndex = questionIndex, .qid = question.qid};
    }

    const bool in_words = question.questionType == Question::QuestionType::text;
    const auto& options = record().randomAnswers;
    initbutton(std::ssize(options), in_words);
    show_options(options);
    // initbutton has given all the buttons their initial colour, so earlier marks are coloured
    // afterwards.
    for (const int marked : record().selectIndexsList) setButtonColor(marked, ScenceData::buttonIsTrue);

    const bool has_text = question.q != Question::kAbsent;
    const bool big = in_words && GlobalVariable::practiceState != PracticeState::lumeo;
    for (ui::Label* label : {questionText, questionTextBig}) label->set_text(has_text ? question.q : "");
    questionText->node().set_active(has_text && !big);
    questionTextBig->node().set_active(big);
    questionTip->set_text(isMultipleChoice() ? ui::Phrase{"多选", "Choose several"} : ui::Phrase{"单选", "Choose one"});
    textQuestionIndex->set_text(fmt::format("{}/{}", questionIndex + 1, ScenceData::questionTotal));
    for (Node* verdict : {rightImage, falseImage}) verdict->set_active(false);
    showAnswerButton->set_interactable(true);
    show_next_caption();

    timeDown = totalTime;
    show_time();
    start_media();
}

void QuestingPanel::show_next_caption() {
    // The last question keeps this caption even where several answers still have to be confirmed;
    // the first press then judges and the second moves on.
    if (on_last_question()) return nextButton->set_caption({"显示结果", "Results"});
    const bool to_confirm = isMultipleChoice() && !isSelect && !GlobalVariable::is_homework();
    nextButton->set_caption(to_confirm ? ui::Phrase{"确定", "Confirm"} : ui::Phrase{"下一题", "Next"});
}

void QuestingPanel::show_score() {
    const long points = std::lround(ScenceData::score);
    textScore->set_text({fmt::format("得分：{}", points), fmt::format("Score: {}", points)});
}

// Answering

void QuestingPanel::SelectButton(int index) {
    // In homework a press only sets or removes a mark, and judging waits until the question is
    // left. Otherwise a single choice is judged at once, while several choices gather as marks
    // until NextButton confirms them. Once judged, a question takes no more presses.
    if (!exam_is_running() || !current()) return;
    if (GlobalVariable::is_homework()) return toggle_mark(index);
    if (isSelect) return DebugLog::DebugLogInfo("已选择！！！！");
    if (isMultipleChoice()) return toggle_mark(index);
    ensureSelect({index});
}

void QuestingPanel::toggle_mark(int index) {
    // A second press on a marked option takes the mark back. The marks are in the order of
    // pressing.
    std::vector<int>& marks = record().selectIndexsList;
    if (std::erase(marks, index) > 0) {
        setButtonColor(index, ScenceData::initColor);
        return DebugLog::DebugLogInfo("删除：" + record().randomAnswers[index]);
    }
    if (!isMultipleChoice()) {
        // The exchange empties the list and hands over the old marks, so a single choice holds
        // only the new one.
        for (const int earlier : std::exchange(marks, {})) setButtonColor(earlier, ScenceData::initColor);
    }
    setButtonColor(index, ScenceData::buttonIsTrue);
    marks.push_back(index);
}

/// Judges these options as the answer, which is right if they are all the right ones and no others.
void QuestingPanel::ensureSelect(const std::vector<int>& marks) {
    const Question& question = *current();
    const auto& options = record().randomAnswers;
    std::vector<std::string> chosen;
    chosen.reserve(marks.size());
    for (const int marked : marks) chosen.push_back(options.at(marked));

    if (!GlobalVariable::is_homework()) {
        // Every right option gets the colour for right, chosen or not, so an empty answer simply
        // reveals the solution. In homework no button is recoloured here.
        for (int i = 0; i < std::ssize(options); ++i) {
            const Color if_wrong = std::ranges::count(marks, i) > 0 ? ScenceData::buttonIsFalse : ScenceData::initColor;
            setButtonColor(i, question.is_right(options[i]) ? ScenceData::buttonIsTrue : if_wrong);
        }
    }
    // The sizes have to agree as well: if A and C are right, A alone fails by size, A and B fail
    // on B, and A and C pass. An empty answer is wrong even for a question that has no right
    // answers, where both sizes are 0.
    const bool right = !chosen.empty() && chosen.size() == question.rightAnswers.size() &&
                       std::ranges::all_of(chosen, [&](const auto& option) { return question.is_right(option); });
    resultForButton(right, std::move(chosen));
}

void QuestingPanel::resultForButton(bool isTrue, std::vector<std::string> chosen) {
    Selected& answer = record();
    answer.isRight = isTrue;
    // The text is joined before `chosen` is moved from.
    answer.selectContent = chosen.empty() ? Selected::kNothing : join(chosen, "-");
    answer.chosen = std::move(chosen);

    // Has to be set before show_next_caption, which reads it to choose between confirming and
    // moving on.
    isSelect = true;
    showAnswerButton->set_interactable(false);
    show_next_caption();
    if (!GlobalVariable::is_homework()) (isTrue ? rightImage : falseImage)->set_active(true);
    if (ScenceData::isOpenSound) audioSc->play(isTrue ? clipIsTrue : clipIsFalse);
    if (isTrue) {
        // Each question is worth an equal share. With a full score of 100 and three questions, one
        // right answer adds 33.33 and shows as 33; the sum itself is not rounded, so three right
        // ones show as 100.
        ScenceData::score += GlobalVariable::score * (1.f / static_cast<float>(ScenceData::questionTotal));
        show_score();
    }
    // Right answers are reported as well, with false as the last argument.
    QaDao::instance->recordErrorQa(answer.qid, GlobalVariable::bankName, GlobalVariable::libName, !isTrue);
}

void QuestingPanel::showAnswer() {
    // Counts as an empty answer, and so as a wrong one. A question that has been judged is not
    // judged again.
    if (!isSelect && current()) ensureSelect({});
}

void QuestingPanel::deleteMethod() {
    if (!current()) return;
    // The id is copied first, because NextButton moves current() on. Outside homework, showAnswer
    // makes sure that the question is judged, so that NextButton moves on instead of stopping to
    // confirm.
    std::string qid = current()->qid;
    showAnswer();
    NextButton();
    run(deleteErrorQues(std::move(qid)));
}

// The id is taken by value so that it lives in the coroutine while the request is awaited.
Task<> QuestingPanel::deleteErrorQues(std::string qid) {
    co_await WebServicesBase::ask(servelets::deleteWrongTitle, {{"id", qid}, {"stu", Enrolment::sin.id}});
}

// Moving

void QuestingPanel::NextButton() {
    // Also called when the time runs out. An unjudged question with several right answers is then
    // judged by its marks and stays on screen, whereas an unanswered single choice is passed over
    // without being judged.
    if (!current()) return;
    if (GlobalVariable::is_homework()) {
        judge_homework();
    } else if (isMultipleChoice() && !isSelect) {
        return ensureSelect(record().selectIndexsList);
    }
    record().isSelected = true;
    if (exam_is_running()) changQueation(true);
    DebugLog::DebugLogInfo(fmt::format("question {} of {}", questionIndex + 1, ScenceData::questionTotal));
}

void QuestingPanel::judge_homework() {
    Selected& answer = record();
    for (const int marked : answer.selectIndexsList) DebugLog::DebugLogInfo("存在：" + answer.randomAnswers[marked]);
    // Without marks, a question with several right answers is judged as an empty answer. A single
    // choice without marks skips the judging and only has its result cleared.
    if (isMultipleChoice() || !answer.selectIndexsList.empty()) return ensureSelect(answer.selectIndexsList);
    // A choice that has been taken back no longer counts.
    answer.isRight = false;
    answer.chosen.clear();
    answer.selectContent = Selected::kNothing;
}

void QuestingPanel::lastQuestion() {
    if (questionIndex > 0) changQueation(false);
}

void QuestingPanel::changQueation(bool forward) {
    // The media of the old question have to stop before another one starts its own. Past the last
    // question there is none to show: homework asks for confirmation first, and other exams go
    // straight to the end panel.
    stop_media();
    questionIndex += forward ? 1 : -1;
    if (current()) {
        initQuestion();
    } else if (GlobalVariable::is_homework()) {
        testEndPanel->set_active(true);
    } else {
        EnterEndPanel();
    }
    lastButton->set_interactable(questionIndex != 0 && !ScenceData::isOpenTime);
}

void QuestingPanel::testEnterEnd() {
    testEndPanel->set_active(false);
    EnterEndPanel();
}

void QuestingPanel::testEnterEndCancle() {
    testEndPanel->set_active(false);
    // Undoes the step past the end. The buttons and marks of the last question are still in place,
    // so only its media, which changQueation stopped, have to start again.
    --questionIndex;
    lastButton->set_interactable(questionIndex != 0 && !ScenceData::isOpenTime);
    start_media();
}

void QuestingPanel::skipQuestion(const std::string& text) {
    DebugLog::DebugLogInfo(text);
    const auto wanted = parse_int(text);
    // The questions are shuffled, so the steps keep to one direction or they could go to and fro for ever.
    std::optional<bool> direction;
    while (exam_is_running() && current()) {
        const auto number = number_of(*current());
        if (!wanted || !number) return DebugLog::DebugLogInfo("输入非法！");
        const bool forward = *wanted > *number;
        // An empty `direction` equals neither value, so the first step may go either way. With the
        // numbers 4, 9, 2 and 6 wanted, the walk goes from 4 to 9, would then have to turn back,
        // and ends at 9.
        if (*wanted == *number || direction == !forward || (forward && on_last_question())) return;
        direction = forward;
        const int before = questionIndex;
        forward ? NextButton() : lastQuestion();
        // The place stays the same if NextButton only confirmed an answer or if there is no
        // earlier question; without this return, the second case would loop for ever.
        if (questionIndex == before) return;
    }
}

// The timer

void QuestingPanel::TimeControl() {
    // Checked before the subtraction, so the frame that reaches zero still shows it and the next
    // one moves on.
    if (timeDown <= 0) return NextButton();
    timeDown -= frame_clock().delta;
    show_time();
}

void QuestingPanel::show_time() {
    // The fraction is cut off, so 14.9 shows as 14. The amount is clamped because the first
    // question's time may exceed `totalTime` and the last step may fall below zero.
    textTimeDown->set_text(std::to_string(static_cast<int>(timeDown)));
    imageTimeDown->set_amount(std::clamp(timeDown / totalTime, 0.f, 1.f));
}

// Giving the exam up

void QuestingPanel::ResetButton() {
    if (!exam_is_running()) return;
    // Freezes the frame time while the player is asked. With the state at `end`, update and
    // SelectButton do nothing until cancelReset restores both.
    frame_clock().scale = 0;
    QueBackPanel->set_active(true);
    ScenceData::currentState = ScenceState::end;
}

void QuestingPanel::cancelReset() {
    frame_clock().scale = 1;
    QueBackPanel->set_active(false);
    ScenceData::currentState = ScenceState::exam;
}

void QuestingPanel::ConfirmReset() {
    stop_media();
    // The clock has to run again here, since ResetButton stopped it.
    frame_clock().scale = 1;
    ResetFactor();
    questingPanel->set_active(false);
    QueBackPanel->set_active(false);
}

void QuestingPanel::ResetFactor() {
    put_models_away();
    ScenceData::currentState = ScenceState::rePrepare;
    imageListFather->destroy_children_now();
    // init counts the questions again before any answer divides by the total.
    ScenceData::listIndex = ScenceData::questionTotal = 0;
    ScenceData::score = 0;
    show_score();
    questionIndex = 0;
    // From here on current() gives null, so the buttons that check it do nothing until the next
    // init.
    selecteds.clear();
    isSelect = false;
    endPanel->set_active(false);
    node().require<StartPanel>().startPanel->set_active(true);
}

}  // namespace tamri
