#include "teaching/exam/results_panel.hpp"

#include <ctime>

#include "core/debug_log.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "frame/dispatcher.hpp"
#include "teaching/class_room/homework_bank.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam/start_panel.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {
namespace {

/// Of the ring, in each fixed step.
constexpr float kFillSpeed = 0.007f;
/// The shares of full marks from which each better judgement is given.
constexpr float kJudgementFrom[] = {0.6f, 0.8f, 1};

std::optional<std::time_t> read_local_time(std::string_view text) {
    const std::string plain = replace_all(replace_all(trim(text), "/", "-"), "T", " ");
    for (const char* format : {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"}) {
        std::tm parts{.tm_isdst = -1};
        const char* rest = strptime(plain.c_str(), format, &parts);
        if (rest && (*rest == '\0' || *rest == '.')) return std::mktime(&parts);
    }
    return std::nullopt;
}

template <class... Values>
ui::Phrase phrase(fmt::format_string<const Values&...> chinese, fmt::format_string<const Values&...> english,
                  const Values&... values) {
    return {fmt::format(chinese, values...), fmt::format(english, values...)};
}

/// The service refuses a score, a late one for instance, in the body of an ordinary reply.
ui::Phrase outcome_of(const std::optional<std::string>& reply) {
    if (!reply) return {"网络异常，成绩未提交", "The score could not be sent"};
    if (!reply_has_state(*reply, WebServicesBase::GetEnumDescription(stateCode::access))) {
        return {"服务器未确认收到成绩", "The server did not confirm the score"};
    }
    return {"成绩已发送，可在班级中查看", "The score was sent. See it in your class"};
}

}  // namespace

bool is_within_window(std::string_view window, std::chrono::system_clock::time_point moment) {
    const auto sides = split(window, '~');
    if (sides.size() < 2) return false;
    const auto opens = read_local_time(sides[0]), closes = read_local_time(sides[1]);
    const std::time_t now = std::chrono::system_clock::to_time_t(moment);
    return opens && closes && *opens <= now && now <= *closes;
}

void EndPanel::EndShow() {
    if (GlobalVariable::is_homework()) hand_in();

    const float score = ScenceData::score, share = score / GlobalVariable::score;
    const long points = std::lround(score);
    const std::int64_t minutes = ScenceData::useTime / 60, seconds = ScenceData::useTime % 60;
    DebugLog::DebugLogInfo(fmt::to_string(share));
    textTotalTime->set_text(phrase("总 用 时 {:02}:{:02}", "Time {:02}:{:02}", minutes, seconds));
    textRate->set_text(phrase("正 确 率 {:.2f} %", "Accuracy {:.2f} %", score));
    textBestScore->set_text(phrase("最 高 得 分 {}", "Top score {}", points));
    textScore->set_text(phrase("{} 分", "{} pts", points));
    textMove->set_text(std::to_string(points));

    const auto judgement = std::ranges::count_if(kJudgementFrom, [&](float least) { return share >= least; });
    for (int i = 0; i < std::ssize(judgeWordArray); ++i) judgeWordArray[i]->set_active(i == judgement);
    reset_ring();
    if (share != 0) totalFillAmount = share * fillPointOver;
}

// Handing homework in

void EndPanel::hand_in() {
    const int turn = ++hand_ins_;
    DebugLog::DebugLogInfo(ScenceData::testPaperTimeInfo);
    if (!is_within_window(ScenceData::testPaperTimeInfo, frame_clock().calendar())) {
        return hand_in_note->set_text(
            {"不在作业期限内，成绩未提交", "Outside the paper's dates: the score was not sent"});
    }
    DebugLog::DebugLogInfo("在期限范围内");
    hand_in_note->set_text({"正在提交成绩...", "Sending the score..."});
    run(GetOption(turn));
}

Task<> EndPanel::GetOption(int turn) {
    JsonToXmlTool::getOption();
    submitScore record{.no = Enrolment::sin.no,
                       .uuid = AppOpera::myClass ? AppOpera::myClass->quvoMemberId : "",
                       .testpaperId = Question::LibId,
                       .studentId = Enrolment::sin.id,
                       .classesId = Enrolment::currentClassId,
                       .testpaperStudentScore = ScenceData::score};
    for (const auto& answer : QuestingPanel::selecteds) {
        if (answer && !answer->isRight) record.data.push_back({answer->qid, answer->option});
    }
    const std::string json = to_json_text(record);
    DebugLog::DebugLogInfo(json);
    const auto reply = co_await WebServicesBase::ask(servelets::commitScore, {{"testpaperjson", json}});
    // A late reply to an earlier exam's score must not speak for the one on the page.
    if (turn == hand_ins_) hand_in_note->set_text(outcome_of(reply));
}

// The ring

void EndPanel::fixed_update() {
    if (!totalFillAmount) return;
    const float next = imageScore->amount() + kFillSpeed;
    if (next < *totalFillAmount) return show_fill(next);
    show_fill(*totalFillAmount);
    totalFillAmount.reset();
}

void EndPanel::show_fill(float fill) {
    imageScore->set_amount(fill);
    textMove->node().set_local_position(from_euler({0, 0, -360 * fill}) * initTextPos);
}

void EndPanel::reset_ring() {
    totalFillAmount.reset();
    show_fill(0);
}

// Going on

void EndPanel::Back() {
    backPanel_2->set_active(true);
}

void EndPanel::BackCancel() {
    frame_clock().scale = 1;
    backPanel_2->set_active(false);
}

void EndPanel::BackConfirm() {
    BackCancel();
    reset_ring();
    node().require<QuestingPanel>().ResetFactor();
}

void EndPanel::Again() {
    BackConfirm();
    node().require<StartPanel>().StartChoose();
}

Color EndPanel::randomColor() {
    constexpr int kLevels = 256;
    return {random_int(0, kLevels), random_int(0, kLevels), random_int(0, kLevels), 1};
}

}  // namespace tamri
