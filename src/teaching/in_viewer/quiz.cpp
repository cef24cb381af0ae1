/*
 * Runs the quiz from the first question to the accuracy shown at the end. `EnterTestMode` loads
 * the questions, and each `GenerateTest` draws one at random; a pick arrives through `ShowOKBtn`
 * and is judged by `ClickOkBtn`. When no question is left, or on request, `BackTest` first shows
 * the accuracy and, called again while that is open, closes the quiz through `HideDialog`.
 */
#include "teaching/in_viewer/quiz.hpp"

#include "core/debug_log.hpp"
#include "core/host_bridge.hpp"
#include "core/settings.hpp"
#include "engine/base/per_run.hpp"
#include "engine/scene/clock.hpp"
#include "teaching/in_viewer/name_plates.hpp"
#include "viewer/modes.hpp"
#include "viewer/scene_models.hpp"

namespace tamri {
namespace {

const PerRun kPick{TestMode::curClickModelName};

std::string stressed(const std::string& text) {
    return "<color='#02BAE6'>" + text + "</color>";
}

void announce(const char* event) {
    send_event(event);
    console_line(event);
}

}  // namespace

void TestMode::awake() {
    instance = this;
    testButton->set_active(false);
    listen(SplitMode::face_changed, [this](const ui::Face& face) { splitImage->set_face(face); });
}

void TestMode::update() {
    // X and T stand in for the calls for the next question and the end, in development only.
    if (!settings().development) return;
    if (input().key_pressed(Key::X)) GenerateTest();
    if (input().key_pressed(Key::T)) BackTest();
}

void TestMode::EnterTestMode() {
    ShutSplitAndEduMode();
    resetBtn->clicked();
    answeredQid = 0;
    errorModelList.clear();
    if (const auto list = question_list(); !list.empty()) testModelList = from_json_text<std::vector<modelTInfo>>(list);
    // Set before the first draw, because `GenerateTest` may end the quiz and clear it; set
    // afterwards, it would mark an ended quiz as running.
    isTestMode = true;
    // A structure picked before the quiz must not be taken for the first answer.
    let_go_of_pick();
    GenerateTest();
    // Without a question, that has ended the quiz again.
    show_quiz_controls(isTestMode);
    announce("inTest");
}

void TestMode::GenerateTest() {
    text_Qid->set_text({fmt::format("第{}题", examQid), fmt::format("Question {}", examQid)});
    if (testModelList.empty()) {
        text_ExamTitle->set_text(
            {stressed("您当前模块的题目已答完！太厉害了！"), stressed("You have answered every question. Well done!")});
        return BackTest();
    }
    const auto drawn = testModelList.begin() + random_int(0, std::ssize(testModelList));
    // Copied before the erase, which makes the iterator invalid. Taking the question out of the
    // list keeps it from being drawn again.
    currentTestModel = *drawn;
    testModelList.erase(drawn);
    ++examQid;
    text_ExamTitle->set_text({"点击正确模型\n" + stressed("结构：" + currentTestModel.chName),
                              "Tap this structure\n" + stressed(currentTestModel.enName)});
}

void TestMode::ShowOKBtn(const std::string& curClickModel) {
    curClickModelName = curClickModel;
    Button_Ok->set_active(isTestMode && !curClickModel.empty());
}

void TestMode::ClickOkBtn() {
    ++answeredQid;
    // Judged before the pick is let go, which empties the name.
    JudgeAnswer(curClickModelName);
    let_go_of_pick();
}

void TestMode::JudgeAnswer(const std::string& clickModelName) {
    const bool right = clickModelName == currentTestModel.name;
    // Confirming twice for one question counts as two answers, and each wrong one is listed.
    if (!right) errorModelList.push_back(currentTestModel);
    send_event(right ? "answerOk" : "answerErr");
    console_error(right ? "回答正确" : "回答错误");
}

void TestMode::let_go_of_pick() {
    // The old name is needed here, so it is cleared only afterwards.
    if (SceneModels::instance) SceneModels::instance->NoSelectModel(curClickModelName);
    ShowOKBtn("");
}

void TestMode::BackTest() {
    // The test for no answers also keeps the division below from dividing by zero.
    if (panel_Accuracy->active() || panel_WrongDetails->active() || answeredQid <= 0) return HideDialog();
    panel_Accuracy->set_active(true);
    // Multiplied before dividing, as these are whole numbers: 7 answers with 2 wrong give 500 / 7,
    // shown as 71%.
    text_precent->set_text(fmt::format("{}%", (answeredQid - std::ssize(errorModelList)) * 100 / answeredQid));
}

void TestMode::HideAccuracyPanel() {
    panel_Accuracy->set_active(false);
}

void TestMode::ShowWrongDetails() {
    panel_WrongDetails->set_active(true);
    // Rows from an earlier opening would otherwise be listed twice.
    errorContent->destroy_children_now();
    const auto add_row = [&](ui::Phrase text) {
        error_row(*errorContent).require<ui::Label>().set_text(std::move(text));
    };
    for (const modelTInfo& missed : errorModelList) add_row({missed.chName, missed.enName});
    if (errorModelList.empty()) add_row({"当前暂无错误~", "No mistakes so far"});
}

void TestMode::HideDialog() {
    isTestMode = false;
    errorContent->destroy_children_now();
    testModelList.clear();
    // The answers stay until the next quiz, as the accuracy that the host may ask for again is made of them.
    examQid = 1;
    panel_WrongDetails->set_active(false);
    HideAccuracyPanel();
    show_quiz_controls(false);
    ShutSplitAndEduMode();
    resetBtn->clicked();
    announce("backTest");
}

void TestMode::ShutSplitAndEduMode() {
    // The call is a toggle, so without the test it would open the mode when it is closed.
    if (EduModel::instance && EduModel::instance->isEduModel) EduModel::instance->OpenORCloseEdu();
    if (SplitMode::isSpliteMode) splitMode->closeMode();
}

void TestMode::show_quiz_controls(bool shown) {
    for (Node* usual : {HideAnimUI, LeftButtons, Button_search}) usual->set_active(!shown);
    TestModeUI->set_active(shown);
}

}  // namespace tamri
