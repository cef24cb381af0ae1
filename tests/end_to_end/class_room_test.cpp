/*
 * Plays students of a class from registration to homework, grades and practice of their wrong
 * questions, and checks screen, files and requests to the test services. ClassRoomTest supplies
 * the steps, which build on one another: enter, register, join, open the class, start a paper. The
 * scripted tests follow single paths through them, mostly with a failure put in. ClassRuns strings
 * the same steps together at random, compares each outcome with the database of the exam service,
 * and cuts a failing run down to a short one that can be replayed.
 */
#include <chrono>
#include <random>

#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "services/school.hpp"
#include "support/present.hpp"
#include "teaching/class_room/class_panel.hpp"
#include "teaching/class_room/homework_bank.hpp"
#include "teaching/class_room/qr_scan.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {
namespace {

using namespace testing;
using services::kSampleClassCode;

// The steps count on the place where the previous one ended: enter() leads to MyClass,
// open_sample_class() needs a class that was joined, and start_paper() needs that class to be
// open.
class ClassRoomTest : public ViewerTest {
protected:
    // Gives an empty text for a widget that has none.
    std::string text(const std::string& name) { return widget(name).value("text", ""); }
    void until_text(const std::string& wanted) {
        until([&] { return shows_text(wanted); });
    }
    /// Also waits for the homework.
    void until_quiet() {
        until([&] { return !shows("Message"); });
    }
    // Cleared first, because a second value would otherwise be added to the first, as when several
    // codes are looked up in a row.
    void fill(const std::string& field, const std::string& value) {
        find_component<ui::Field>(field)->set_text("");
        tap(field);
        type(value);
    }

    void enter(const std::string& member = "7") {
        // With a viewer already running, this names another member on the same device.
        if (!driver) start();
        host("app", Json{{"app_id", ""}, {"quvoMemberId", member}, {"mbTell", "555"}, {"mbEmail", "a@b.c"}}.dump());
        until_scene("MyClass");
    }
    // Confirms once without a gender, which must be refused, and then with it. The chosen TMHL is
    // put before the number, so " 042 " is sent as TMHL042, without its blanks.
    void send_registration(const std::string& number) {
        until([&] { return shows("RegisterNext"); });
        tap("TMHL");
        tap("RegisterNext");
        fill("name", "王 &=明");
        fill("no", number);
        tap("RegisterConfirm");
        EXPECT_EQ(text("Message"), "请完善基本信息！");
        fill("gender", "男");
        tap("RegisterConfirm");
    }
    // Ends with the class code field open, ready for look_up().
    void enter_as_student() {
        enter();
        send_registration(" 042 ");
        until_text("没有加入班级？");
        tap("AddClassButton");
    }
    void look_up(const std::string& code) {
        fill("ClassCode", code);
        tap("FindClassButton");
    }
    void join_found_class() {
        until([&] { return shows("JoinButton"); });
        tap("JoinButton");
    }
    // The class's button is named by its id, "1". It is tapped only when the message is gone,
    // since the homework is still on its way until then.
    void open_sample_class() {
        until([&] { return shows("1"); });
        until_quiet();
        tap("1");
    }

    // For papers that are sure to open. Where staying in the class is a valid outcome,
    // practise_wrong_questions() taps the button itself.
    void start_paper(const std::string& button) {
        tap(button);
        until_scene("totalScence");
        frames(2);
        tap("StartButton");
        frames(3);
    }
    static const Question& question() { return *find_node("Exam")->require<QuestingPanel>().current(); }
    // Answers appear in random order on buttons numbered from 0, so the option's place is looked
    // up in the order shown: the third answer is tapped as "2". An option that is not among them
    // gives the number behind the last button.
    void choose(const std::string& option) {
        const int index = find_node("Exam")->require<QuestingPanel>().questionIndex;
        const auto& shown = present(QuestingPanel::selecteds.at(index)).randomAnswers;
        tap(std::to_string(std::ranges::find(shown, option) - shown.begin()));
    }
    /// As the quit button does, behind any panel that Escape closes first.
    void leave() {
        until([&] {
            key("Escape");
            return shows("QuitPanelConfirm");
        });
        tap("QuitPanelConfirm");
        until_scene("SceneSwitch");
    }
    // Loads the scene directly, which also fetches the class list, the homework and the wrong
    // questions anew.
    void return_to_class() {
        scenes().load("Scenes/MyClass");
        until_scene("MyClass");
        open_sample_class();
    }
};

TEST_F(ClassRoomTest, FromRegisteringToAStoredGradeAndItsWrongQuestions) {
    enter_as_student();
    const auto registration = services().requests("studentRegister").at(0);
    EXPECT_EQ(registration.parameter("no"), "TMHL042");
    EXPECT_EQ(registration.parameter("name"), "王 &=明");
    look_up(kSampleClassCode);
    join_found_class();
    open_sample_class();
    EXPECT_EQ(find_node("TheClassPanel")->find_below("Title")->require<ui::Label>().text(), "系统解剖学（一班）");
    EXPECT_EQ(Enrolment::currentClassId, "1");
    tap("WrongQuestionsButton");
    EXPECT_EQ(text("Message"), "没有检测到错题记录，先去答题吧！");

    start_paper("HomeworkButton");
    // Questions are recognised by a right answer and not by their place. One gets a wrong answer,
    // one a wrong option beside 脑桥, one stays open and the other seven are answered rightly.
    for (int i = 0; i < 10; ++i) {
        const Question asked = question();
        if (asked.is_right("C3-C5")) {
            choose("C6-C8");
        } else if (asked.is_right("脑桥")) {
            for (const char* option : {"小脑", "脑桥"}) choose(option);
        } else if (!asked.is_right("12对")) {
            for (const std::string& option : asked.rightAnswers) choose(option);
        }
        tap("NextButton");
    }
    tap("TestEndPanelConfirm");
    until_text("成绩已发送");
    // Only the three questions that were not right are sent. The letters are fixed although the
    // order on screen is random, so they follow the stored order of the options.
    const Json sent = Json::parse(services().requests("commitScore").at(0).parameter("testpaperjson"));
    EXPECT_THAT(sent["data"].get<std::vector<Json>>(),
                UnorderedElementsAre(Eq(Json{{"id", "5"}, {"option", "C"}}), Eq(Json{{"id", "6"}, {"option", "Z"}}),
                                     Eq(Json{{"id", "9"}, {"option", "AD"}})));

    return_to_class();
    tap("GradesButton");
    until([&] { return shows("ReportName"); });
    EXPECT_EQ(text("ReportName"), "脉管与神经单元测验");
    // Ten questions with three missed give 70.
    EXPECT_EQ(find_node("Grade/Text")->require<ui::Label>().text(), "70");
    tap("ReportCardsBack");

    start_paper("WrongQuestionsButton");
    ASSERT_THAT(ScenceData::questions, SizeIs(3));
    tap("DeleteButton");
    // Waits until the deletion is confirmed, because the next visit fetches the set again and must
    // find two questions.
    until([&] { return logged("删除成功"); });
    return_to_class();
    start_paper("WrongQuestionsButton");
    EXPECT_THAT(ScenceData::questions, SizeIs(2));
}

TEST_F(ClassRoomTest, AMembersWrongQuestionsNeverShowUnderAnother) {
    enter_as_student();
    look_up(kSampleClassCode);
    join_found_class();
    open_sample_class();
    start_paper("HomeworkButton");
    // Nothing is answered, so the whole paper becomes the member's set of wrong questions.
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("成绩已发送");
    return_to_class();
    // The name given here carries the class but no member, so what lies there could be met by the
    // next member of the same class.
    const std::string wrong_set = JsonToXmlTool::bank_path("classId_1_Error_QAXML");
    ASSERT_TRUE(std::filesystem::exists(wrong_set));

    // Another member of the class on the same device, whose own set cannot be fetched.
    leave();
    enter("8");
    send_registration("043");
    until_text("没有加入班级？");
    tap("AddClassButton");
    look_up(kSampleClassCode);
    // Set before joining, as the set is fetched on the way into the class. It holds for each
    // attempt until the faults are cleared.
    services().inject("selectStudentWrongTitlteNo", Fault::refused());
    join_found_class();
    open_sample_class();
    tap("WrongQuestionsButton");
    // Enough frames for a wrongly opened paper to have replaced the scene.
    frames(3);
    ASSERT_EQ(scenes().active(), "MyClass") << "the first member's wrong questions were opened";
    EXPECT_EQ(text("Message"), "没有检测到错题记录，先去答题吧！");

    services().clear_faults();
    leave();
    enter("7");
    open_sample_class();
    start_paper("WrongQuestionsButton");
    EXPECT_THAT(ScenceData::questions, SizeIs(10)) << "the first member's set is theirs again";
}

TEST_F(ClassRoomTest, AScoreThatTheServiceRefusesIsNotCalledSent) {
    enter_as_student();
    look_up(kSampleClassCode);
    join_found_class();
    open_sample_class();
    // The reply arrives as it should but carries a refusal, so its arrival alone must not count as
    // success.
    services().inject("commitScore", Fault::answer(R"({"stateCode":"500","result":"closed in 2004"})"));
    start_paper("HomeworkButton");
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("服务器未确认收到成绩");
}

// The first score is answered 1.5 seconds late, and meanwhile a second one is handed in and
// refused. The late success must not change what the results say about the second.
TEST_F(ClassRoomTest, ALateReplyToAnEarlierScoreDoesNotSpeakForTheNext) {
    enter_as_student();
    look_up(kSampleClassCode);
    join_found_class();
    open_sample_class();
    services().inject("commitScore", Fault::slow(std::chrono::milliseconds(1500)).times(1));
    start_paper("HomeworkButton");
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("正在提交成绩");

    tap("AgainButton");
    frames(3);
    // The slow answer was meant for one request, so this fault is the one that meets the second
    // score.
    services().inject("commitScore", Fault::refused().times(1));
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("网络异常，成绩未提交");
    // Only once the first reply has come could it overwrite the message, so the test waits for it
    // before looking.
    until([&] { return logged("提交成功"); });
    frames(2);
    EXPECT_TRUE(shows_text("网络异常，成绩未提交")) << "the first score's reply claimed the second was sent";
    EXPECT_FALSE(shows_text("成绩已发送"));
}

TEST_F(ClassRoomTest, AClassIsJoinedByItsQrCode) {
    // No file exists there yet, so the first scan finds no camera and must close the scan area
    // again.
    options.settings.camera = data / "camera.png";
    enter_as_student();
    tap("ScanButton");
    until_text("开启相机失败！");
    EXPECT_FALSE(shows("ScanArea"));

    write_file(options.settings.camera, encode_png(Image(64, 64, colors::kWhite)));
    tap("ScanButton");
    for (int i = 0; i < 22; ++i) tap("ScanSooner");
    EXPECT_EQ(text("ScanInterval"), "每 0.1 秒识别一次");
    EXPECT_EQ(find_component<ui::Picture>("CameraPicture")->node().euler(), Vec3(0)) << "this camera is upright";
    tap("QrScanPanelBack");
    // Closing the panel has to let go of the camera; a scan that succeeds, below, has to do so
    // too.
    EXPECT_FALSE(find_component<CameraCapture>("Main Camera"));

    // The code in the picture has a blank on either side, which must be dropped before the class
    // is looked up.
    write_file(options.settings.camera, encode_png(QRCode::ShowQRCode(fmt::format(" {} ", kSampleClassCode), 240)));
    tap("ScanButton");
    join_found_class();
    until_text("代课老师：林老师");
    EXPECT_FALSE(find_component<CameraCapture>("Main Camera"));
}

TEST_F(ClassRoomTest, EachRefusalIsExplained) {
    enter_as_student();
    // A code made of blanks counts as empty.
    look_up(" ");
    until_text("班课号不能为空！！！");
    look_up("nothing");
    until_text("班课码不存在，请确认！");
    // The failure brings a class list along, which must not be taken for a class that was found.
    services().inject("isClassesExists",
                      Fault::answer(R"({"stateCode":"500","classesList":[{"time":"2004-09"}]})").times(1));
    look_up(kSampleClassCode);
    until_text("未知错误，查询班课信息失败。");
    // This class can be found, and it is only joining it that is refused.
    look_up(services::kClosedClassCode);
    join_found_class();
    until_text("该班课时间已截止");

    look_up(services::kIdleClassCode);
    join_found_class();
    until([&] { return shows("2"); });
    until_quiet();
    // The same class a second time: it is found again, but joining must report it as a duplicate.
    tap("AddClassButton");
    look_up(services::kIdleClassCode);
    join_found_class();
    until_text("重复录入班课信息");
    key("Escape");
    tap("2");
    tap("HomeworkButton");
    until_text("老师未布置作业！");
    tap("GradesButton");
    until_text("没有查询到成绩！");

    // Closes what is still open on top, until the question about leaving comes up.
    for (int i = 0; i < 3; ++i) key("Escape");
    tap("QuitPanelConfirm");
    until_event("back");
    until_scene("SceneSwitch");
    // This state is global and outlives the scene, so leaving has to set it back.
    EXPECT_EQ(GlobalVariable::practiceState, PracticeState::normal);
    enter("another member");
    // The first member registered " 042 ", which without its blanks is this number, so another
    // member cannot have it.
    send_registration("042");
    until_text("该学号已注册");
}

TEST_F(ClassRoomTest, ABrokenServiceLeavesAWayOnAndTheHomeworkWhole) {
    enter_as_student();
    look_up(kSampleClassCode);
    join_found_class();
    open_sample_class();
    key("Escape");
    const std::string bank = JsonToXmlTool::bank_path("classId_1_QAXML"), before = read_text_file(bank);

    // One answer is no JSON at all; the other is valid JSON, but its question has nothing besides
    // an id. Neither may touch the homework stored before, nor leave its own document behind.
    for (const Fault& fault : {Fault::garbage(), Fault::answer(R"({"data":[{"SubjectData":[{"id":"1"}]}]})")}) {
        services().inject("studentTestpaperTitle", fault.times(1));
        tap("RefreshButton");
        until_quiet();
        EXPECT_EQ(read_text_file(bank), before);
        EXPECT_FALSE(std::filesystem::exists(JsonToXmlTool::document_path("classId_1_QAXML")));
    }

    services().inject("oj/", Fault::refused());
    tap("RefreshButton");
    until_text("连接失败");
    services().clear_faults();
    // Only the first check of the student fails, so the refresh below can succeed.
    services().inject("isStudentExists", Fault::garbage().times(1));
    scenes().load("MyClass");
    until_text("数据请求失败，请刷新重试！");
    tap("RefreshButton");
    until([&] { return shows("1"); });
}

/// Seeded runs of two members of one class on one device: homework handed in or not, wrong-question practice with
/// removals, grades, member switches, and requests that fail. The oracle is what the exam service stored: a grade is
/// said to be sent exactly when the service holds it, the grade list shows the student's grades, and the wrong-question
/// practice opens the student's own set as it was last fetched, or nothing.
///
/// The ordinary suite runs 60 steps, the thorough one 600; a failure gives the seed and the shortest run found, in the
/// form that TAMRI_CLASS_REPLAY takes:
///
///   TAMRI_CLASS_STEPS=200 TAMRI_CLASS_SEED=9 build/bin/test-end_to_end --gtest_filter='ClassRuns.*'
class ClassRuns : public ClassRoomTest {
protected:
    using Step = RunStep;

    // Draws the steps and also which questions are answered rightly. It is seeded once in the test
    // and not in run(), so a replay while shrinking keeps the steps but not the answers.
    std::mt19937 dice;
    // Where the screen and the service disagree. The first entry ends a run.
    std::vector<std::string> faults;
    std::string member;
    /// By member: the student's id, and the wrong-question set that was last fetched for them.
    std::map<std::string, std::string> student_of;
    // Without a value when the last fetch found no wrong questions, in which case the practice
    // must not open.
    std::optional<std::set<std::string>> stored_set;
    // A fetch that fails leaves this with the member before, which is how a set that belongs to
    // someone else is told apart.
    std::string stored_for;

    // Reads the service's own database and not its answers, so injected failures do not reach the
    // oracle.
    services::School school() { return services::School(services().state_file("exams.db")); }
    int grades_of(const std::string& student) {
        return std::ssize(
            school().rows<services::Grade>().where("student", parse_int(student).value_or(0)).to_vector());
    }
    // Ids are turned into text to compare with Question::qid.
    std::set<std::string> wrong_of(const std::string& student) {
        const services::School stored = school();
        std::set<std::string> ids;
        for (const auto& row :
             stored.rows<services::WrongAnswer>().where("student", parse_int(student).value_or(0)).to_vector()) {
            ids.insert(std::to_string(row.question));
        }
        return ids;
    }

    /// The class list was loaded, and with it the homework and the wrong questions, unless `failing` failed.
    void fetched(const std::string& failing) {
        until_quiet();
        // When either request failed, the device is expected to keep what it had, so the
        // expectation stays as it was too.
        if (failing == "studentTestpaperTitle" || failing == "selectStudentWrongTitlteNo") return;
        const auto wrong = wrong_of(student_of[member]);
        stored_set = wrong.empty() ? std::nullopt : std::optional(wrong);
        stored_for = member;
    }
    // The fault is set before the class opens and used up by one request, so later steps run
    // undisturbed.
    void enter_class(const std::string& failing = "") {
        if (!failing.empty()) services().inject(failing, Fault::refused().times(1));
        open_sample_class();
        fetched(failing);
    }
    /// The host names another member, whose wrong questions may fail to come.
    void become(const std::string& who, const std::string& number, const std::string& failing = "") {
        if (driver) leave();
        enter(who);
        member = who;
        // On a first visit the member registers and joins; later visits go straight to the class.
        // Each needs a number of their own, as a taken one is refused.
        if (!student_of.contains(who)) {
            send_registration(number);
            until_text("没有加入班级？");
            tap("AddClassButton");
            look_up(kSampleClassCode);
            join_found_class();
        }
        enter_class(failing);
        // Set after the first fetch, when a new student has no wrong questions to look up yet.
        student_of[who] = Enrolment::sin.id;
    }

    // "fail" has the service refuse this one score; with another word it goes through.
    void hand_in(const std::string& how) {
        const std::string student = student_of[member];
        const int before = grades_of(student);
        if (how == "fail") services().inject("commitScore", Fault::refused().times(1));
        start_paper("HomeworkButton");
        std::bernoulli_distribution knows(0.6);
        for (int i = 0; i < ScenceData::questionTotal; ++i) {
            // About six in ten questions are answered rightly and the rest are left open, so a
            // wrong option is never picked.
            if (knows(dice)) {
                for (const std::string& option : question().rightAnswers) choose(option);
            }
            tap("NextButton");
        }
        tap("TestEndPanelConfirm");
        until([&] { return !shows_text("正在提交成绩"); });
        const bool said_sent = shows_text("成绩已发送");
        const int after = grades_of(student);
        // Wrong in both directions: a score called sent without a new grade, and a new grade not
        // called sent. With two grades before, "sent" demands exactly three, and without "sent"
        // there must not be three.
        if (said_sent != (after == before + 1)) {
            faults.push_back(fmt::format("the results say {}sent, and the service has {} grades where it had {}",
                                         said_sent ? "" : "not ", after, before));
        }
        return_to_class();
        fetched("");
    }

    void practise_wrong_questions(bool remove) {
        tap("WrongQuestionsButton");
        frames(3);
        // The paper may rightly stay closed, so the scene is looked at after a few frames and not
        // waited for.
        const bool opened = scenes().active() == "totalScence";
        // True only for a set that is not empty and was last fetched for this very member.
        const bool own = stored_set && stored_for == member;
        if (opened != own) {
            faults.push_back(opened ? "the wrong questions of " + stored_for + " opened for " + member
                                    : "the member's own wrong questions did not open");
        }
        if (!opened) return;
        tap("StartButton");
        frames(3);
        std::set<std::string> drawn;
        for (const Question& one : ScenceData::questions) drawn.insert(one.qid);
        if (drawn != *stored_set) {
            faults.push_back(
                fmt::format("the practice holds {} questions, not the {} fetched", drawn.size(), stored_set->size()));
        }
        if (remove) {
            const std::string qid = question().qid;
            tap("DeleteButton");
            // Waits for the service's table and not for the screen, because the next expectation
            // is read from that table.
            until([&] { return !wrong_of(student_of[member]).contains(qid); });
        }
        return_to_class();
        fetched("");
    }

    void read_grades() {
        tap("GradesButton");
        const int stored = grades_of(student_of[member]);
        // What to wait for depends on the service: with no grades a message, otherwise the report.
        until([&] { return stored == 0 ? shows_text("没有查询到成绩") : shows("ReportName"); });
        const auto& rows = find_component<ClassPanelControll>("Main Camera")->reportParentTransForm->children();
        // Only the rows named "Grade" are counted, whatever else hangs under the same parent.
        const auto shown = std::ranges::count_if(rows, [](const Node* row) { return row->name() == "Grade"; });
        if (stored > 0 && shown != stored)
            faults.push_back(fmt::format("the list shows {} of {} grades", shown, stored));
        tap("ReportCardsBack");
    }

    void act(const Step& step) {
        if (step.action == "homework") return hand_in(step.target);
        if (step.action == "wrong-questions") return practise_wrong_questions(step.target == "remove");
        if (step.action == "grades") return read_grades();
        if (step.action == "member") {
            // The first character is the member and anything behind it asks for a failing fetch:
            // "7 failing" is member 7, whose wrong questions do not arrive.
            const std::string who = step.target.substr(0, 1);
            return become(who, who == "7" ? "042" : "043", step.target.size() > 1 ? "selectStudentWrongTitlteNo" : "");
        }
        if (step.action == "refresh" || step.action == "fail") {
            // The class room anew, which loads the class list.
            scenes().load("Scenes/MyClass");
            // The class room may already be the active scene. Without these frames the wait would
            // be met by the old one.
            frames(2);
            until_scene("MyClass");
            // "refresh" has an empty target and so lets everything through; "fail" names the
            // request to refuse.
            enter_class(step.target);
        }
    }

    /// From a new device and a new service, on which both members are students of the class. Gives the number of
    /// steps run before the first fault, or all of them.
    std::size_t run(const std::vector<Step>& steps) {
        // With no driver, the first become() starts a viewer where it would otherwise leave one.
        // The viewer goes before its folder is removed.
        driver.reset();
        std::filesystem::remove_all(data / "data");
        faults.clear();
        student_of.clear();
        stored_set.reset();
        become("7", "042");
        // The steps therefore begin as member 8, with member 7 already known to the device.
        become("8", "043");
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // An exception counts as a fault of its step and does not end the test, so the run can
            // still be shrunk.
            try {
                act(steps[i]);
            } catch (const std::exception& failure) {
                faults.push_back(failure.what());
            }
            // The index of the failing step, so a result below the number of steps means failure.
            if (!faults.empty()) return i;
        }
        return steps.size();
    }

    /// The shortest run found that still fails, leaving out ever smaller parts, within a budget of replays.
    std::vector<Step> shrink(std::vector<Step> steps) {
        // Replays are slow, so their number is limited, and so is the time; when either runs out,
        // the shortest run so far is good enough.
        int budget = 30;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        // Eight steps are tried without parts of four, then of two, then of one.
        for (std::size_t size = steps.size() / 2; size >= 1 && budget > 0; size /= 2) {
            for (std::size_t start = 0; start + size <= steps.size() && budget > 0;) {
                if (std::chrono::steady_clock::now() > until) return steps;
                // The steps without those from start to start + size.
                std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                rest.insert(rest.end(), steps.begin() + static_cast<std::ptrdiff_t>(start + size), steps.end());
                --budget;
                // Any fault will do, even one other than the first. After a cut, start stays,
                // because the following steps have moved up to it; otherwise that part is needed
                // and is passed over.
                if (!rest.empty() && run(rest) < rest.size()) {
                    steps = std::move(rest);
                } else {
                    start += size;
                }
            }
        }
        return steps;
    }

    std::vector<Step> random_steps(int count) {
        // Each entry is equally likely, so the one that stands twice has double weight: an
        // ordinary homework comes up in 2 of 13 draws.
        const std::vector<Step> kinds{{"homework", "ok"},
                                      {"homework", "ok"},
                                      {"homework", "fail"},
                                      {"wrong-questions", ""},
                                      {"wrong-questions", "remove"},
                                      {"grades", ""},
                                      {"member", "7"},
                                      {"member", "7 failing"},
                                      {"member", "8 failing"},
                                      {"member", "8"},
                                      {"fail", "studentTestpaperTitle"},
                                      {"fail", "selectStudentWrongTitlteNo"},
                                      {"refresh", ""}};
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) {
            steps.push_back(kinds[std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(dice)]);
        }
        return steps;
    }
};

TEST_F(ClassRuns, WhatAStudentHandsInIsTheirsAndTrulyTold) {
    // Only the presence of the variable counts; a value of 0 also selects the long run.
    const bool long_run = std::getenv("TAMRI_CLASS_LONG") != nullptr;
    const int seed = setting("TAMRI_CLASS_SEED", long_run ? 2026 : 3);
    const int count = setting("TAMRI_CLASS_STEPS", long_run ? 600 : 60);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    // The random steps are drawn even when a replay takes their place, which leaves the dice where
    // a run of the same seed and count would begin.
    if (const char* replay = std::getenv("TAMRI_CLASS_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;

    // Kept aside, because each replay while shrinking clears the faults.
    const std::vector<std::string> first = faults;
    // Steps behind the failing one had no part in it: a fault at index 4 leaves five steps.
    steps.resize(reached + 1);
    const std::vector<Step> shortest = shrink(steps);
    // The last replay while shrinking may have been a run that passed, so the shortest one runs
    // again to report its own faults.
    run(shortest);
    ADD_FAILURE() << "seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found (" << join(faults, "; ") << "):\nTAMRI_CLASS_REPLAY='"
                  << run_text(shortest) << "'";
}

}  // namespace
}  // namespace tamri
