/*
 * Fills two sheets for teaching. The quiz sheet sends commands and lets one label follow the
 * viewer's events, from the idle hint to the task, to a verdict and back; the class sheet is a
 * plain text of sample codes.
 */
#include <fmt/format.h>

#include "host/subjects/subjects.hpp"
#include "services/school.hpp"

namespace tamri::host {

/// Name plates, and the quiz, whose pace is the host's to set.
void fill_teaching_sheet(Sheet& sheet) {
    const ui::Phrase idle{"在骨骼系统或肌肉系统中，从“更多”里开始测验。",
                          "Start the quiz from \"More\", in the skeleton or the muscles."};
    const Handle<ui::Label> state = sheet.note("QuizState", idle);
    sheet.command("nextTest", {"skip_next", {"下一题", "Next question"}});
    sheet.command("backTest", {"flag", {"结束测验", "End the quiz"}});
    sheet.heading({"名牌", "Name plates"});
    sheet.command("voiceEdu", {"label", {"名牌开关", "On or off"}});

    // Returns the label to the hint at any change of stage and when the viewer reports "backTest".
    // That is also the name of the command above, but the label waits for the event, not for the
    // press.
    const auto rest = [state, idle] { state->set_text(idle); };
    sheet.session.stage_changed.connect(rest);
    sheet.session.on("backTest", [rest](const Event&) { rest(); });
    sheet.session.on("inTest", [&sheet, state](const Event&) {
        state->set_text({"选中结构并确定，再点“下一题”。", "Pick the structure, press OK, then ask for the next."});
        sheet.show();
    });
    // Each verdict is copied into its handler, as this table ends with the function. The label
    // keeps the verdict until the next event, while the notice passes.
    const std::pair<const char*, ui::Phrase> verdicts[] = {{"answerOk", {"回答正确", "That is right"}},
                                                           {"answerErr", {"回答错误", "That is not it"}}};
    for (const auto& [event, verdict] : verdicts) {
        sheet.session.on(event, [&sheet, state, verdict](const Event&) {
            state->set_text(verdict);
            sheet.notify(verdict);
        });
    }
}

/// What a teacher would tell the class.
void fill_class_sheet(Sheet& sheet) {
    using namespace services;
    // The codes are taken from the constants of the school service, so the text follows them if
    // they change.
    sheet.heading({"示范班课码", "Sample class codes"});
    sheet.note("ClassCodes", {fmt::format("{}　有三份作业\n{}　没有作业\n{}　已截止加入", kSampleClassCode,
                                          kIdleClassCode, kClosedClassCode),
                              fmt::format("{}  has three papers\n{}  has no homework\n{}  can no longer be joined",
                                          kSampleClassCode, kIdleClassCode, kClosedClassCode)});
}

}  // namespace tamri::host
