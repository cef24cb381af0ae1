/*
 * Plays whole exams through the viewer's widgets and checks scores, verdict colours, media, timer,
 * dialogs and logged requests. The start page is reached in two ways: open_bank taps a bank inside
 * the exam content and can first replace its questions, while open_class_bank sets the class-room
 * statics and loads the scene itself. After either, begin starts the run, and question, choose and
 * answer work on whatever the panel shows at that moment. Much of the state lives in statics such
 * as ScenceData and QuestingPanel::selecteds, so a value needed after a tap that moves on must be
 * copied before it.
 */
#include <set>

#include "core/public_tools.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/media/video.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/ui/controls.hpp"
#include "support/present.hpp"
#include "teaching/exam/bank_list.hpp"
#include "teaching/exam/question_panel.hpp"

namespace tamri {
namespace {

using namespace testing;
using Kind = Question::QuestionType;

class ExamTest : public ViewerTest {
protected:
    static constexpr const char* kExam = "QA0100001";

    // Inactive nodes are searched too, so hidden parts can be examined. The default node "Exam"
    // carries the panel as well as the sound and video players.
    template <class T>
    static T& part(const char* name = "Exam") {
        return Handle(find_node(name, Inactive::Include))->require<T>();
    }
    static QuestingPanel& panel() { return part<QuestingPanel>(); }
    // Needs a question on show: current() is null once the last one is done, which the loop over
    // the sample questions uses as its end.
    static const Question& question() { return *panel().current(); }
    std::string text(const std::string& name) { return widget(name).value("text", ""); }

    /// Opens the content, with `libraries` in place of its bank "theory" if there are any, as far as the start page.
    void open_bank(const std::string& bank, const std::string& libraries = "") {
        open(kExam, record_changes);
        // Written after the content is open but before the tap, so that the tap on the bank reads
        // the replaced file.
        if (!libraries.empty()) write_file(BankScriControl::currentQaPath + bank + ".xml", "<d>" + libraries + "</d>");
        tap(bank);
    }
    /// Enters the scene as the class room does.
    void open_class_bank(PracticeState mode, const std::string& bank, const std::string& libraries) {
        // The statics must be set after start and before the scene loads. The "7" matches the
        // classId_7 in the bank names that the tests pass.
        start();
        write_file(data / ("data/" + bank + ".xml"), "<d>" + libraries + "</d>");
        GlobalVariable::practiceState = mode;
        BankScriControl::selectClassId = "7";
        scenes().load("totalScence");
        frames(3);
    }
    void begin() {
        tap("StartButton");
        frames(3);
    }

    // Option buttons are named by their place in the shuffled answers of the current question, so
    // a test can name an option by its text. An option that is not there gives the number of
    // options, which is one past the last place.
    static std::string index_of(const std::string& option) {
        const auto& options = present(QuestingPanel::selecteds.at(panel().questionIndex)).randomAnswers;
        return std::to_string(std::ranges::find(options, option) - options.begin());
    }
    void choose(const std::string& option) { tap(index_of(option)); }
    static Color color_of(const std::string& option) { return part<ui::Panel>(index_of(option).c_str()).color(); }

    /// Answers the question that is shown, and moves on.
    void answer(bool rightly) {
        // A copy, because the last tap moves the panel on while the failure message still needs
        // the qid.
        const Question asked = question();
        for (const std::string& option : asked.answers) {
            // A right answer picks every right option; a wrong one picks the first wrong option
            // and stops.
            if (asked.is_right(option) != rightly) continue;
            choose(option);
            if (!rightly) break;
        }
        // A single choice is judged by the tap on its option. A multiple choice needs this extra
        // tap to hand it in, and the next one to move on.
        if (asked.is_multiple_choice()) tap("NextButton");
        EXPECT_TRUE(find_node(rightly ? "RightImage" : "FalseImage")) << asked.qid;
        tap("NextButton");
    }

    // Builds one library whose questions get the qids 1.1, 1.2 and so on, each worth one grade.
    // Further XML, such as a question type, can follow the answers in an entry.
    static std::string library(const std::vector<std::string>& questions, const std::string& attributes = "") {
        std::string xml = "<library name='paper' " + attributes + ">";
        for (std::size_t i = 0; i < questions.size(); ++i) {
            xml += fmt::format("<Question qid='1.{}'><q>?</q><grade>1</grade>{}</Question>", i + 1, questions[i]);
        }
        return xml + "</library>";
    }
    // Changes to the content's record, to be filled in before open_bank hands them to open.
    Json record_changes = Json::object();
    const std::string single = "<right>yes</right><error>no</error>";
    // The second right answer has twenty characters, enough to be broken into two lines.
    const std::string multiple =
        "<right>C3-C5</right><right>一二三四五六七八九十甲乙丙丁戊己庚辛壬癸</right><error>no</error>";
};

TEST_F(ExamTest, AWholeExamIsScoredAndItsErrorsComeBackAfterARestart) {
    open_bank("mock");
    begin();
    std::vector<std::string> missed;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(text("QuestionIndex"), fmt::format("{}/10", i + 1));
        if (i < 3) missed.push_back(question().qid);
        // Moves the start of the exam back by 3905 seconds just before the last answer, so the
        // total reads 65:05, or 65:06 if a second passes meanwhile.
        if (i == 9) ScenceData::useTime = PublicTools::GetTimeStamp(true) - (65 * 60 + 5);
        answer(i >= 3);
    }
    // The first three of ten are answered wrongly, which leaves 7 / 10 = 70.
    EXPECT_EQ(text("FinalScore"), "70 分");
    EXPECT_EQ(text("Rate"), "正 确 率 70.00 %");
    EXPECT_THAT(text("TotalTime"), MatchesRegex("总 用 时 65:0[56]"));
    EXPECT_EQ(text("JudgementText"), "还不错");
    EXPECT_EQ(part<ui::Icon>("ImageList_0_0/Mark").icon(), "close");
    frames(120);
    EXPECT_NEAR(part<ui::Panel>("ScoreRing").amount(), 0.5516, 1e-4);

    start();
    open_bank("mock");
    begin();
    std::vector<std::string> drawn;
    drawn.reserve(ScenceData::questions.size());
    for (const Question& one : ScenceData::questions) drawn.push_back(one.qid);
    // The three missed questions must be among the ten drawn after the restart; their order is
    // free.
    EXPECT_THAT(drawn, AllOf(SizeIs(10), IsSupersetOf(missed)));
}

TEST_F(ExamTest, EverySampleQuestionShowsItsMediaAndCanBeAnswered) {
    open_bank("mock");
    tap("CountChoice");
    tap("CountChoiceOption4");
    begin();
    ASSERT_GE(ScenceData::questionTotal, 30);
    // Counts the structures drawn as selected, which is how a question's highlight shows.
    const auto highlighted = [&] {
        return std::ranges::count(look()["structures"], "selected", [](const Json& s) { return s["look"]; });
    };
    std::set<Kind> kinds;
    while (panel().current()) {
        const Kind kind = question().questionType;
        const bool first_of_kind = kinds.insert(kind).second;
        if (kind == Kind::picture) EXPECT_TRUE(part<ui::Picture>("QuestionPicture").texture());
        if (kind == Kind::model || kind == Kind::thumbtack) {
            // The model arrives over several frames, so the highlight is awaited before the
            // structures are counted.
            until([&] { return highlighted() > 0; });
            EXPECT_EQ(shown_count(), std::ssize(present(question().selectModelDic)));
        } else {
            EXPECT_EQ(shown_count(), 0);
        }
        // The highlight of a model question goes out by itself. Waiting for that once is enough;
        // later model questions skip it.
        if (kind == Kind::model && first_of_kind) until([&] { return highlighted() == 0; });
        if (kind == Kind::movie) {
            auto& video = part<VideoPlayer>();
            until([&] { return video.time() > 0; });
            // Jumps to just before the end: a time below one second afterwards shows that the film
            // has begun again and not stopped.
            video.seek(video.duration() - 0.1);
            until([&] { return video.time() < 1; });
            EXPECT_TRUE(video.playing() && find_node("QuestionVideo"));
        }
        EXPECT_FALSE(shows_text("资源无法显示"));
        answer(true);
    }
    EXPECT_THAT(kinds, SizeIs(5));
    EXPECT_FALSE(part<VideoPlayer>().playing());
    EXPECT_EQ(text("JudgementText"), "满分！");

    tap("AgainButton");
    frames(3);
    EXPECT_THAT(text("QuestionIndex"), StartsWith("1/"));
    EXPECT_EQ(text("Score"), "得分：0");
}

TEST_F(ExamTest, AMultipleChoiceIsJudgedOnceAndAsAWhole) {
    open_bank("theory", library({multiple, multiple, multiple}));
    tap("SoundButton");
    begin();
    // The second tap takes the first back, so the option has its initial colour again.
    choose("no");
    choose("no");
    EXPECT_EQ(color_of("no"), ScenceData::initColor);
    EXPECT_TRUE(shows_text("一二三四五六七八九十甲\n乙"));
    EXPECT_TRUE(shows_text("确定"));
    answer(true);
    // One of three equal questions is right: 100 / 3 is shown as 33.
    EXPECT_EQ(text("Score"), "得分：33");
    EXPECT_EQ(part<SoundPlayer>().clip(), panel().clipIsTrue);

    choose("C3-C5");
    // One right and one wrong option make the whole answer wrong. The tap on "no" after the
    // judgement must change nothing, so its colour stays that of a wrong choice.
    choose("no");
    tap("NextButton");
    choose("no");
    EXPECT_EQ(color_of("no"), ScenceData::buttonIsFalse);
    EXPECT_EQ(part<SoundPlayer>().clip(), panel().clipIsFalse);
    tap("NextButton");

    // All the right options are picked, but showing the answer forfeits the question, so the final
    // score stays at 33.
    for (const std::string& option : question().rightAnswers) choose(option);
    tap("ShowAnswerButton");
    EXPECT_TRUE(shows_text("显示结果"));
    tap("NextButton");
    EXPECT_EQ(text("FinalScore"), "33 分");
    EXPECT_EQ(ScenceData::listIndex, 6) << "each long answer takes two rows";
}

TEST_F(ExamTest, TheTimerMovesOnButWaitsForDialogs) {
    open_bank("theory", library({single, single}));
    tap("TimeButton");
    begin();
    tap("GiveUpButton");
    // The dialog stays open for more frames than the 15 * 60 that move the question on below, yet
    // the countdown has hardly begun when it closes.
    frames(16 * 60);
    tap("QueBackPanelCancel");
    EXPECT_EQ(text("TimeDown"), "14");
    frames(15 * 60);
    EXPECT_EQ(text("QuestionIndex"), "2/2");

    tap("GiveUpButton");
    tap("QueBackPanelConfirm");
    tap("StartPanelBack");
    tap("ExitPanelConfirm");
    // The quit dialog stops the frame clock. Its scale outlives the scene, so it must be back at 1
    // after leaving.
    key("Escape");
    EXPECT_EQ(frame_clock().scale, 0);
    tap("QuitPanelConfirm");
    until_event("back");
    until_scene("SceneSwitch");
    EXPECT_EQ(frame_clock().scale, 1);
}

TEST_F(ExamTest, TheStructuresOfAContentRowCanBeTurnedAndReset) {
    record_changes["ab_list"] = "";  // all archives
    // The row turns the camera by 90 degrees about y, so the pivot has to start at a yaw of 90.
    open_bank("theory", library({single + R"(<questionType>thumbtack</questionType>
        <modelName nounNo="SA0107003">m</modelName><highLightName>{"keys":["Deltoid_R"],"values":[true]}</highLightName>
        <cameraParameter boxRotation="0,90,0" localPos="0,0,5"/>)"}));
    begin();
    frames(40);
    EXPECT_GT(shown_count(), 10);
    EXPECT_EQ(structure("Deltoid_R")["look"], "selected");
    const Node& pivot = *find_node("CameraBack");
    EXPECT_NEAR(pivot.euler().y, 90, 0.01);

    drag({200, 550}, {340, 550});
    EXPECT_GT(std::abs(pivot.euler().y - 90), 10);
    // Reset goes back to the question's own view, a yaw of 90 and not 0, and keeps its highlight.
    tap("ResetButton");
    EXPECT_NEAR(pivot.euler().y, 90, 0.01);
    EXPECT_EQ(structure("Deltoid_R")["look"], "selected");
}

TEST_F(ExamTest, RemovingAWrongQuestionNamesTheOneThatWasShown) {
    open_class_bank(PracticeState::errors, "classId_7_Error_QAXML", library({single, multiple}));
    Enrolment::sin.id = "12";
    begin();
    // Read before the deletion, as the panel then shows the next question.
    const std::string qid = question().qid;
    tap("DeleteButton");
    EXPECT_TRUE(logged("deleteWrongTitle?id=" + qid + "&&stu=12&&"));
    EXPECT_EQ(text("QuestionIndex"), "2/2");
}

TEST_F(ExamTest, HomeworkGivesNoVerdictsAndCanBeRevised) {
    open_class_bank(PracticeState::classes, "classId_7_QAXML", library({single, single, single}));
    EXPECT_FALSE(shows("CountInput"));
    begin();
    // Numbers out of range are clamped: "99" leads to the last question and "0" to the first.
    panel().skipQuestion("99");
    EXPECT_EQ(text("QuestionIndex"), "3/3");
    panel().skipQuestion("0");
    choose("yes");
    tap("NextButton");
    // In homework a second choice replaces the first, and nothing is judged, so "yes" loses its
    // colour.
    choose("yes");
    choose("no");
    EXPECT_EQ(color_of("yes"), ScenceData::initColor);
    tap("LastButton");
    EXPECT_EQ(color_of("yes"), ScenceData::buttonIsTrue);
    // This leaves the first question without an answer and the second with "no". Only the third is
    // right, which gives 33.
    choose("yes");  // takes the answer back
    tap("NextButton");
    tap("NextButton");
    choose("yes");
    tap("NextButton");
    tap("TestEndPanelCancel");
    tap("NextButton");
    tap("TestEndPanelConfirm");
    EXPECT_EQ(text("FinalScore"), "33 分");
    EXPECT_FALSE(shows("RightAnswers"));
    EXPECT_TRUE(shows_text("不在作业期限内"));

    key("Escape");
    tap("QuitPanelConfirm");
    until_scene("SceneSwitch");
    // The class mode must not stick: opened as a content again, the exam lists its ordinary banks.
    open(kExam);
    EXPECT_TRUE(shows("mock"));
}

TEST_F(ExamTest, BadContentLeavesAWayOn) {
    const auto with_media = [&](const char* kind, const char* url) {
        return fmt::format("{}<questionType>{}</questionType><url>{}</url>", single, kind, url);
    };
    open_bank("theory", "<library");
    EXPECT_TRUE(shows_text("题库无法打开"));
    until([&] { return !shows("StartWaitText"); });

    const std::string bank = BankScriControl::currentQaPath + "theory.xml";
    // The bank can be read but its one question is empty, so the start finds nothing to ask and
    // the start page stays.
    write_file(bank, "<d><library name='ungraded'><Question/></library></d>");
    tap("theory");
    begin();
    EXPECT_TRUE(shows_text("未加载到问题！！！"));
    until([&] { return !shows("StartWaitText"); });

    write_file(data / "data/ErrQa.db", std::string(4096, 'x'));
    // The start page still has the library "ungraded" chosen, so the new questions go under that
    // name and begin can follow without another tap on the bank.
    write_file(bank,
               replace_all(library({with_media("picture", "gone.png"), with_media("picture", "../x.png"),
                                    with_media("picture", "http://127.0.0.1:1/x.png"), with_media("movie", "gone.mp4"),
                                    with_media("movie", "ErrQa.db"), with_media("model", "")}),
                           "paper", "ungraded"));
    begin();
    for (int i = 0; i < 6; ++i) {
        // Each of the six media fails to show, but its question can still be answered and counts
        // in full.
        until([&] { return shows_text("资源无法显示"); });
        answer(true);
    }
    EXPECT_EQ(text("FinalScore"), "100 分");
}

}  // namespace
}  // namespace tamri
