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

class ClassRoomTest : public ViewerTest {
protected:
    std::string text(const std::string& name) { return widget(name).value("text", ""); }
    void until_text(const std::string& wanted) {
        until([&] { return shows_text(wanted); });
    }
    /// Also waits for the homework.
    void until_quiet() {
        until([&] { return !shows("Message"); });
    }
    void fill(const std::string& field, const std::string& value) {
        find_component<ui::Field>(field)->set_text("");
        tap(field);
        type(value);
    }

    void enter(const std::string& member = "7") {
        if (!driver) start();
        host("app", Json{{"app_id", ""}, {"quvoMemberId", member}, {"mbTell", "555"}, {"mbEmail", "a@b.c"}}.dump());
        until_scene("MyClass");
    }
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
    void open_sample_class() {
        until([&] { return shows("1"); });
        until_quiet();
        tap("1");
    }

    void start_paper(const std::string& button) {
        tap(button);
        until_scene("totalScence");
        frames(2);
        tap("StartButton");
        frames(3);
    }
    static const Question& question() { return *find_node("Exam")->require<QuestingPanel>().current(); }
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
    const Json sent = Json::parse(services().requests("commitScore").at(0).parameter("testpaperjson"));
    EXPECT_THAT(sent["data"].get<std::vector<Json>>(),
                UnorderedElementsAre(Eq(Json{{"id", "5"}, {"option", "C"}}), Eq(Json{{"id", "6"}, {"option", "Z"}}),
                                     Eq(Json{{"id", "9"}, {"option", "AD"}})));

    return_to_class();
    tap("GradesButton");
    until([&] { return shows("ReportName"); });
    EXPECT_EQ(text("ReportName"), "脉管与神经单元测验");
    EXPECT_EQ(find_node("Grade/Text")->require<ui::Label>().text(), "70");
    tap("ReportCardsBack");

    start_paper("WrongQuestionsButton");
    ASSERT_THAT(ScenceData::questions, SizeIs(3));
    tap("DeleteButton");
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
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("成绩已发送");
    return_to_class();
    const std::string wrong_set = JsonToXmlTool::bank_path("classId_1_Error_QAXML");
    ASSERT_TRUE(std::filesystem::exists(wrong_set));

    // Another member of the class on the same device, whose own set cannot be fetched.
    leave();
    enter("8");
    send_registration("043");
    until_text("没有加入班级？");
    tap("AddClassButton");
    look_up(kSampleClassCode);
    services().inject("selectStudentWrongTitlteNo", Fault::refused());
    join_found_class();
    open_sample_class();
    tap("WrongQuestionsButton");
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
    services().inject("commitScore", Fault::answer(R"({"stateCode":"500","result":"closed in 2004"})"));
    start_paper("HomeworkButton");
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("服务器未确认收到成绩");
}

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
    services().inject("commitScore", Fault::refused().times(1));
    for (int i = 0; i < ScenceData::questionTotal; ++i) tap("NextButton");
    tap("TestEndPanelConfirm");
    until_text("网络异常，成绩未提交");
    until([&] { return logged("提交成功"); });
    frames(2);
    EXPECT_TRUE(shows_text("网络异常，成绩未提交")) << "the first score's reply claimed the second was sent";
    EXPECT_FALSE(shows_text("成绩已发送"));
}

TEST_F(ClassRoomTest, AClassIsJoinedByItsQrCode) {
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
    EXPECT_FALSE(find_component<CameraCapture>("Main Camera"));

    write_file(options.settings.camera, encode_png(QRCode::ShowQRCode(fmt::format(" {} ", kSampleClassCode), 240)));
    tap("ScanButton");
    join_found_class();
    until_text("代课老师：林老师");
    EXPECT_FALSE(find_component<CameraCapture>("Main Camera"));
}

TEST_F(ClassRoomTest, EachRefusalIsExplained) {
    enter_as_student();
    look_up(" ");
    until_text("班课号不能为空！！！");
    look_up("nothing");
    until_text("班课码不存在，请确认！");
    services().inject("isClassesExists",
                      Fault::answer(R"({"stateCode":"500","classesList":[{"time":"2004-09"}]})").times(1));
    look_up(kSampleClassCode);
    until_text("未知错误，查询班课信息失败。");
    look_up(services::kClosedClassCode);
    join_found_class();
    until_text("该班课时间已截止");

    look_up(services::kIdleClassCode);
    join_found_class();
    until([&] { return shows("2"); });
    until_quiet();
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

    for (int i = 0; i < 3; ++i) key("Escape");
    tap("QuitPanelConfirm");
    until_event("back");
    until_scene("SceneSwitch");
    EXPECT_EQ(GlobalVariable::practiceState, PracticeState::normal);
    enter("another member");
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
    services().inject("isStudentExists", Fault::garbage().times(1));
    scenes().load("MyClass");
    until_text("数据请求失败，请刷新重试！");
    tap("RefreshButton");
    until([&] { return shows("1"); });
}

}  // namespace
}  // namespace tamri
