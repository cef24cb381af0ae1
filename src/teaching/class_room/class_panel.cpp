/*
 * Runs the screen on which a member registers as a student, joins classes, opens homework and
 * looks up grades. on_enable() copies the member's identity, and refeshClass() then asks whether
 * the student exists, which leads either to the registration form or to the class list. Each
 * request is a coroutine whose reply may be missing or malformed, and its outcome appears in the
 * one message panel they share. The student record in sin and the class in currentClassId feed the
 * later requests. Practice itself happens in another scene, to which practise() hands the class
 * over through static fields.
 */
#include "teaching/class_room/class_panel.hpp"

#include "core/debug_log.hpp"
#include "core/host_bridge.hpp"
#include "core/host_components.hpp"
#include "data/network.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "frame/dispatcher.hpp"
#include "frame/leaving.hpp"
#include "teaching/class_room/homework_bank.hpp"
#include "teaching/exam/bank_list.hpp"

namespace tamri {
namespace {

const PerRun kMember{ClassPanelControll::MemberId, ClassPanelControll::phoneNumber, ClassPanelControll::email,
                     ClassPanelControll::classes};

constexpr float kMessageSeconds = 1.5f;
const ui::Phrase kBusy{"正在获取服务器数据······", "Asking the server..."};
const ui::Phrase kRequestFailed{"数据请求失败，请刷新重试！", "The request failed. Please refresh and try again."};
const std::string kSuccess{WebServicesBase::GetEnumDescription(stateCode::access)};
// States are compared as text. 409 comes for a student or a class code that the server does not
// know, 500 for a student number that is taken or a class that can't be joined.
const std::string kUnknown = "409", kRefused = "500";

/// Nothing after a network error, or if the body is not such a reply.
std::optional<ResponseJson> understand(const std::optional<std::string>& body) try {
    return body ? std::optional(from_json_text<ResponseJson>(*body)) : std::nullopt;
} catch (const Error&) {
    return std::nullopt;
}

std::vector<ClassPanelControll::ScoreList> read_grades(const std::optional<std::string>& body) try {
    const auto reply = understand(body);
    // A body in which "name" does not occur has no grade to read. Data of another shape throws and
    // ends in the catch below, so one bad entry gives an empty list, not a partial one.
    if (!body || !reply || !contains(*body, "name")) return {};
    DebugLog::DebugLogInfo(json_text(reply->data));
    return from_json_value<std::vector<ClassPanelControll::ScoreList>>(reply->data);
} catch (const Error&) {
    return {};
}

/// A whole number, with commas between its thousands.
std::string score_text(float score) {
    // The sign is taken off first, so that places count digits alone: -1234.6 rounds to -1235,
    // becomes "1235", then "1,235" and at last "-1,235". A score of -0.4 rounds to zero and gets
    // no minus.
    std::string digits = fmt::format("{:.0f}", std::abs(std::round(score)));
    // The place is signed and may fall below zero, which ends the loop: for "1234567" it is 4,
    // then 1, then -2, and the result is "1,234,567". With "95" it starts at -1 and nothing is
    // inserted.
    for (auto place = std::ssize(digits) - 3; place > 0; place -= 3) digits.insert(place, ",");
    return (std::round(score) < 0 ? "-" : "") + digits;
}

// The row must have a node of that name below it, and the node must have a label.
void write(Node& row, const char* label, ui::Phrase text) {
    row.find_below(label)->require<ui::Label>().set_text(std::move(text));
}

}  // namespace

void ClassPanelControll::on_enable() {
    GlobalVariable::practiceState = PracticeState::classes;
    if (!AppOpera::myClass) return ExitChoice(true);
    // The student record belongs to one member, so a change of member empties it. The comparison
    // has to come before the new id is stored.
    if (MemberId != AppOpera::myClass->quvoMemberId) sin = {};
    MemberId = AppOpera::myClass->quvoMemberId;
    phoneNumber = AppOpera::myClass->mbTell;
    email = AppOpera::myClass->mbEmail;
}

void ClassPanelControll::start() {
    if (AppOpera::myClass) refeshClass();
}

void ClassPanelControll::on_destroy() {
    // Only a hand-over keeps the class mode, so that the next exam of a content is normal practice.
    if (BankScriControl::selectClassId.empty()) GlobalVariable::practiceState = PracticeState::normal;
    // ExitButton() stops this shared clock, and the next scene must not start with it at 0.
    frame_clock().scale = 1;
}

void ClassPanelControll::refeshClass() {
    DebugLog::DebugLogInfo("更新班级列表");
    run(isReg ? getClassInfo() : isMySqlRegister());
}

// Registering

Task<> ClassPanelControll::isMySqlRegister() {
    show_message(kBusy);
    if (!Tamri_Network::get_network_is_acitve()) {
        requestFailed(kRequestFailed);
        // requestFailed() has just started this task, so the coroutine goes on when the message
        // has had its 1.5 seconds.
        co_await hiding_message_;
        co_return DebugLog::DebugLogInfo("网络不可用！");
    }
    const auto reply = understand(co_await WebServicesBase::ask(servelets::isStudentExists, {{"uuid", MemberId}}));
    // This state is not a failure here: the member has no student record yet, and the form is
    // offered.
    if (reply && reply->stateCode == kUnknown) co_return offer_schools(reply->school);
    // Success needs the right state, a yes in either message or result, and at least one student,
    // since front() of an empty list is undefined.
    if (!reply || reply->stateCode != kSuccess || (reply->message != "True" && reply->result != "true") ||
        reply->stuInfo.empty()) {
        co_return requestFailed(kRequestFailed);
    }
    DebugLog::DebugLogInfo("用户存在=====");
    // From now on refeshClass() skips this question and goes straight to the class list.
    isReg = true;
    sin = reply->stuInfo.front();
    DebugLog::DebugLogInfo(sin.no);
    co_await getClassInfo();
}

void ClassPanelControll::offer_schools(std::vector<schoolInfo> schools) {
    hide_message();
    DebugLog::DebugLogInfo("开始注册协程");
    // Rows left from an earlier offer go, or the schools would be listed twice; the row named "T1"
    // stays.
    for (Node* row : schoolListParent->children()) {
        if (row->name() != "T1") row->destroy_now();
    }
    // Two built-in schools stand in for an empty list, so there is a first one to preselect.
    if (schools.empty()) schools = {{"QBTZ", "Qelvar学院"}, {"KDWM", "Dorsim学院"}};
    selectSchool = schools.front().code;
    for (const schoolInfo& school : schools) {
        auto& toggle = schoolListOrigin(*schoolListParent).require<ui::Toggle>();
        toggle.node().set_name(school.code);
        toggle.set_caption(school.name);
        toggle.set_group(tg);
        // The first toggle starts on, in step with selectSchool above, so a member who touches
        // nothing still registers with the school shown as chosen.
        toggle.set_value(&school == &schools.front());
        // The code is captured by value, because the list of schools is gone when this function
        // returns.
        listen(toggle.clicked, [this, code = school.code] {
            DebugLog::DebugLogInfo("change School:" + code);
            selectSchool = code;
        });
    }
    RegisterPanel->set_active(true);
}

void ClassPanelControll::registerEnsure() {
    // Fields are trimmed before the test, so one with nothing but spaces counts as empty.
    if (std::ranges::any_of(RegisterParams, [](const ui::Field* field) { return trim(field->text()).empty(); })) {
        return requestFailed({"请完善基本信息！", "Please fill in every field."});
    }
    run(sendRegisterParams());
}

Task<> ClassPanelControll::sendRegisterParams() {
    show_message(kBusy);
    std::vector<KeyValue> parameters{{"uuid", MemberId}, {"phone", phoneNumber}, {"email", email}};
    for (const ui::Field* field : RegisterParams) {
        // The field's node name is the name of the parameter, so renaming a node in the scene
        // changes the request. The number goes out with the school's code in front: school "AB"
        // and number "1024" give "AB1024".
        const std::string key = trim(field->name());
        parameters.push_back({key, (key == "no" ? selectSchool : "") + trim(field->text())});
    }
    DebugLog::DebugLogInfo(to_json_text(parameters));
    const auto reply = understand(co_await WebServicesBase::ask(servelets::studentRegister, parameters));
    if (!reply) co_return requestFailed(kRequestFailed);
    // A taken number is tested before the general failure, which would otherwise swallow it, as
    // its state is not success either.
    if (reply->stateCode == kRefused) co_return requestFailed({"该学号已注册", "This student number is taken"});
    if (reply->stateCode != kSuccess || reply->result != "学生信息注册成功") {
        co_return requestFailed({"注册失败，请重试", "Registration failed. Please try again."});
    }
    DebugLog::DebugLogInfo("注册成功！");
    RegisterPanel->set_active(false);
    RegisterInfoPanel->set_active(false);
    // Registering sets neither isReg nor sin. The refresh asks for the student again and gets both
    // from that reply.
    refeshClass();
}

// The class list

Task<> ClassPanelControll::getClassInfo() {
    show_message(kBusy);
    const auto body = co_await WebServicesBase::ask(servelets::getClasses, {{"stuNo", sin.no}});
    const auto reply = understand(body);
    // There are three outcomes: no usable reply, success, and any other state, for which the busy
    // message just goes away.
    if (!body || !reply) {
        show_message({"连接失败", "The connection failed"});
    } else if (reply_has_state(*body, kSuccess)) {
        classes = reply->classesList;
        show_message(classes.empty()
                         ? ui::Phrase{"没有加入班级？点击右上方加入！", "No classes yet? Join one at the top right."}
                         : ui::Phrase{"连接成功，正在加载数据！", "Connected. Loading your homework..."});
        co_await resetClassList();
    }
    // The list and the homework banks have been waited for by now, so the 1.5 seconds start after
    // the loading and not during it.
    hide_message_soon();
}

Task<> ClassPanelControll::resetClassList() {
    // Ids, names and rows are emptied together and filled again from classes, so a refresh neither
    // doubles a class nor keeps one that has gone.
    WebServicesBase::addedClassId.clear();
    WebServicesBase::classnameDic.clear();
    parentTransForm->destroy_children_now();
    no_classes_hint->set_active(classes.empty());
    for (const ClassInfo& info : classes) {
        WebServicesBase::addedClassId.push_back(info.id);
        WebServicesBase::classnameDic[info.id] = info.name;
        add_class_row(info);
    }
    // The banks are asked for after the loop, when the ids and names of all the classes are in
    // place.
    co_await WebServicesBase::getAllBankJson();
    co_await next_frame();
}

void ClassPanelControll::add_class_row(const ClassInfo& info) {
    Node& row = originObject(*parentTransForm);
    write(row, "ClassName", info.name);
    write(row, "TeacherName", {"代课老师：" + info.teaName, "Teacher: " + info.teaName});
    const std::string id = std::to_string(info.id);
    for (ui::Button* button : row.all_in_tree<ui::Button>()) {
        // The node's name carries the class id to the click handler, which reads it back into
        // currentClassId. Renaming comes after write(), which finds its labels by node name.
        button->node().set_name(id);
        // The class name is copied into the handler, because the next refresh replaces the list
        // that info comes from.
        listen(button->node().add<UIEventListener>().OnClick, [this, name = info.name](Node& clicked) {
            DebugLog::DebugLogInfo(clicked.name() + " OnClick");
            ClassNameText->set_text(name);
            currentClassId = clicked.name();
            TheClassPanel->set_active(true);
        });
    }
}

// Joining

void ClassPanelControll::switchAddClassPanel() {
    // Without a student number there is nobody to enrol, so the button starts the lookup again,
    // which may end at the registration form.
    if (sin.no.empty()) return refeshClass();
    showClassPanel->set_active(false);
    // What an earlier lookup found is cleared along with the code, so the panel opens empty.
    classInfoShowText->set_text({});
    inputClassId->set_text("");
    addClassPanel->set_active(!addClassPanel->active());
}

void ClassPanelControll::addClass() {
    if (sin.no.empty()) return refeshClass();
    run(queryClassInfo());
}

Task<> ClassPanelControll::queryClassInfo() {
    const std::string code = trim(inputClassId->text());
    if (code.empty()) co_return requestFailed({"班课号不能为空！！！", "Please enter a class code."});
    show_message(kBusy);
    DebugLog::DebugLogInfo("加入班级" + code);
    const auto body = co_await WebServicesBase::ask(servelets::isClassesExists, {{"code", code}});
    // This step merely shows the class and its teacher; EnsureAddClass() does the joining. A
    // success with an empty list counts as a failure, since there is no class to show.
    if (const auto reply = understand(body);
        body && reply && reply_has_state(*body, kSuccess) && !reply->classesList.empty()) {
        const ClassInfo& found = reply->classesList.front();
        classInfoShowText->set_text({fmt::format("班级：{}\n教师：{}", found.name, found.teaName),
                                     fmt::format("Class: {}\nTeacher: {}", found.name, found.teaName)});
        showClassPanel->set_active(true);
        co_return hide_message();
    }
    // An unknown code gets its own message. A network error has no body and falls to the general
    // one.
    requestFailed(body && reply_has_state(*body, kUnknown)
                      ? ui::Phrase{"班课码不存在，请确认！", "No class has this code."}
                      : ui::Phrase{"未知错误，查询班课信息失败。", "The class could not be looked up."});
}

void ClassPanelControll::EnsureAddClass() {
    run(join_class());
}

Task<> ClassPanelControll::join_class() {
    const std::string code = trim(inputClassId->text());
    show_message(kBusy);
    DebugLog::DebugLogInfo("加入班级" + code);
    const auto body = co_await WebServicesBase::ask(servelets::joinClass, {{"uuid", MemberId}, {"classCode", code}});
    // State and text must both match, because the same refused state stands for more than one
    // reason.
    const auto says = [&](std::string_view state, std::string_view text) {
        return body && reply_has_state(*body, state) && contains(*body, text);
    };
    if (says(kSuccess, "班课信息录入成功")) {
        addClassPanel->set_active(false);
        refeshClass();
        co_return show_message({"加入成功。", "You have joined."});
    }
    // The Chinese half of each phrase is also the text looked for in the reply. If its wording is
    // changed for display, the reason is no longer recognised and the general message appears.
    for (const ui::Phrase& reason : {ui::Phrase{"重复录入班课信息", "You are already in this class"},
                                     ui::Phrase{"该班课时间已截止", "This class can no longer be joined"}}) {
        if (says(kRefused, reason.chinese)) co_return requestFailed(reason);
    }
    requestFailed({"未知错误，加入失败。", "The class could not be joined."});
}

// The open class

void ClassPanelControll::startPractice() {
    const std::string bank = BankScriControl::class_bank(currentClassId);
    DebugLog::DebugLogInfo("进入答题--" + JsonToXmlTool::bank_path(bank));
    practise(PracticeState::classes, bank, {"老师未布置作业！", "The teacher has set no homework."});
}

void ClassPanelControll::enterErrorColl() {
    DebugLog::DebugLogInfo("进入错题集");
    const std::string bank = BankScriControl::class_bank(currentClassId, JsonToXmlTool::kWrongSet);
    ui::Phrase none{"没有检测到错题记录，先去答题吧！", "No wrong answers yet. Do some homework first."};
    // Kept from another member when this one's could not be fetched.
    if (JsonToXmlTool::is_anothers(bank)) return requestFailed(std::move(none));
    practise(PracticeState::errors, bank, std::move(none));
}

void ClassPanelControll::practise(PracticeState mode, const std::string& bank, ui::Phrase if_missing) {
    // The bank is checked before anything is changed, so a class without homework leaves the mode
    // and the earlier hand-over as they were.
    if (!std::filesystem::exists(JsonToXmlTool::bank_path(bank))) return requestFailed(std::move(if_missing));
    GlobalVariable::practiceState = mode;
    BankScriControl::classInfo = classes;
    // This id must be set before the scene goes: on_destroy() sees that it is not empty and leaves
    // the practice mode alone.
    BankScriControl::selectClassId = currentClassId;
    scenes().load("Scenes/totalScence");
}

void ClassPanelControll::querryReportCards() {
    // A late reply would add its rows to these, which may be another class's.
    asking_grades_.cancel();
    reportParentTransForm->destroy_children_now();
    no_grades_hint->set_active(false);
    // The task is kept so that the next query can cancel it.
    asking_grades_ = run(getScoreList());
    DebugLog::DebugLogInfo("查询成绩");
    reportCards->set_active(true);
}

Task<> ClassPanelControll::getScoreList() {
    const auto grades = read_grades(
        co_await WebServicesBase::ask(servelets::queryScore, {{"stuId", sin.id}, {"classId", currentClassId}}));
    // An empty list stands for a failed request as well as for a student without grades; both show
    // the hint and the same message.
    no_grades_hint->set_active(grades.empty());
    if (grades.empty()) requestFailed({"没有查询到成绩！", "No grades were found."});
    for (const ScoreList& grade : grades) add_grade_row(grade);
}

void ClassPanelControll::add_grade_row(const ScoreList& grade) {
    Node& row = originReportItem(*reportParentTransForm);
    write(row, "ReportName", grade.name);
    write(row, "time", {"提交日期：" + grade.submission_time, "Handed in " + grade.submission_time});
    write(row, "Text", score_text(grade.testpaper_student_score));
}

// Leaving

void ClassPanelControll::backButton() {
    (reportCards->active() ? reportCards : TheClassPanel)->set_active(false);
}

void ClassPanelControll::ExitButton() {
    frame_clock().scale = 0;
    quitAppPanel->set_active(true);
}

// Both answers start the clock again. on_enable() also comes here when there is no class login,
// without the question having been asked.
void ClassPanelControll::ExitChoice(bool isConfirm) {
    frame_clock().scale = 1;
    quitAppPanel->set_active(false);
    if (!isConfirm) return;
    DebugLog::DebugLogInfo("Application");
    Vorn_Tools::ui_return_to_platform();
    // Otherwise the host would go on showing the dispatcher's empty scene.
    send_event("back");
}

// The message

void ClassPanelControll::requestFailed(ui::Phrase mess) {
    show_message(std::move(mess));
    hide_message_soon();
}

void ClassPanelControll::show_message(ui::Phrase text) {
    // A timer left from an earlier message would close this one too soon: after a failure at 0 s,
    // a message shown at 1 s would vanish at 1.5 s. Without a new timer the text stays until
    // hide_message().
    hiding_message_.cancel();
    message->set_text(std::move(text));
    messagePanel->set_active(true);
}

void ClassPanelControll::hide_message_soon() {
    hiding_message_.cancel();
    hiding_message_ = run([this]() -> Task<> {
        // Real time is used because ExitButton() sets the frame clock's scale to 0.
        co_await real_seconds(kMessageSeconds);
        hide_message();
    });
}

void ClassPanelControll::hide_message() {
    messagePanel->set_active(false);
}

}  // namespace tamri
