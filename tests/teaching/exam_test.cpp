#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/repository.hpp"
#include "data/xml.hpp"
#include "support/engine_test.hpp"
#include "support/present.hpp"
#include "teaching/exam/error_store.hpp"
#include "teaching/exam/question_bank.hpp"
#include "teaching/exam/results_panel.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {
namespace {

using namespace testing;

class Exams : public EngineTest {
protected:
    Exams() {
        install_settings({.data_folder = folder / "", .server = "http://school.example/"});
        PublicClass::InitStaticData();
    }

    static Question read(const std::string& inside) {
        return Question(parse_xml("<Question qid='1.7'>" + inside + "</Question>").first_child());
    }
    QuestionBank bank(const std::string& libraries) {
        write_file(folder / "bank.xml", "<document>" + libraries + "</document>");
        return present(QuestionBank::load(folder / "", "bank"));
    }
    static std::vector<std::string> ids(const std::vector<Question>& questions) {
        std::vector<std::string> all;
        all.reserve(questions.size());
        for (const Question& question : questions) all.push_back(question.qid);
        return all;
    }
};

TEST_F(Exams, OptionsAreReadGroupByGroup) {
    const Question question = read(
        "<a1>more</a1><a3>never</a3><x><error> wrong </error></x><error>null</error><right> plain </right>"
        "<right1>null</right1><right2> second</right2><q>a <b>bold</b> one</q>");
    EXPECT_THAT(question.rightAnswers, ElementsAre(" second", "plain"));
    EXPECT_THAT(question.answers, ElementsAre(" second", "plain", "wrong", "more"));
    EXPECT_EQ(question.q, "a bold one");
    EXPECT_EQ(question.url, "null");

    EXPECT_THAT(read("<right2>unreached</right2>").answers, IsEmpty());
    EXPECT_TRUE(logged("问题1.7无正确答案"));
}

TEST_F(Exams, AModelQuestionSurvivesMalformedParts) {
    const Question question = read(
        R"(<questionType>model</questionType><modelName nounNo="SA1">m</modelName>)"
        R"(<highLightName>{"keys":["B","A","B","C"],"values":[true,false,false]}</highLightName>)"
        R"x(<cameraParameter boxRotation="(1, 2, 3)" localPos="4,5" highLightColor="0,1,0,1" cameraMinDis="x"/>)x");
    EXPECT_EQ(question.questionType, Question::QuestionType::model);
    EXPECT_EQ(question.nounNo, "SA1");
    EXPECT_THAT(present(question.selectModelDic), ElementsAre(Pair("B", true), Pair("A", false)));
    EXPECT_EQ(present(question.cp).boxRotation, Vec3(1, 2, 3));
    EXPECT_EQ(present(question.cp).localPos, Vec3(0));
    EXPECT_EQ(present(question.cp).highLightColor, colors::kGreen);

    EXPECT_FALSE(read("<modelName>m</modelName><highLightName>{keys</highLightName>").selectModelDic);
}

TEST_F(Exams, EveryOrderOfTheOptionsIsEquallyLikely) {
    const Question original = read("<right>a</right><error>b</error><error>c</error>");
    std::map<std::vector<std::string>, int> seen;
    for (int i = 0; i < 12'000; ++i) ++seen[Question(original).getRadomAnswer()];
    EXPECT_THAT(seen, AllOf(SizeIs(6), Each(Pair(_, AllOf(Gt(1820), Lt(2180))))));
}

TEST_F(Exams, TheDrawTakesErrorsFirstAndOnlyEligibleQuestions) {
    const QuestionBank papers = bank(R"(
        <library name="empty"/>
        <group><library name="it's &quot;a&quot;] | //*" id="9" startTime="2025-01-01 08:00:00.0" closeTime="later">
          <Question qid="plain"><q/><grade>1</grade></Question>
          <Question qid="hardest"><q/><grade>100</grade></Question>
          <Question qid="too hard"><q/><grade>101</grade></Question>
          <Question qid="ungraded"><q/></Question>
          <Question qid="wordless"><grade>1</grade></Question>
        </library></group>
        <library name="other"><Question qid="foreign"><q/><grade>1</grade></Question></library>)");
    const auto libraries = papers.libraries();
    ASSERT_THAT(libraries, SizeIs(2));
    const std::string name = libraries[0].name;
    EXPECT_EQ(libraries[0].window, "2025-01-01 08:00:00 ~ later");
    EXPECT_EQ(papers.id_of(name), "9");

    EXPECT_THAT(ids(papers.draw(name, 10, 100, {})), ElementsAre("plain", "hardest"));
    EXPECT_THAT(ids(papers.draw(name, 10, 100, {"wordless", "too hard", "foreign", "hardest"})),
                ElementsAre("wordless", "hardest", "plain"));
    EXPECT_THAT(ids(papers.draw(name, 1, 100, {"hardest"})), ElementsAre("hardest"));
    EXPECT_THAT(papers.draw("unknown", 10, 100, {}), IsEmpty());
}

TEST_F(Exams, ABankOutsideItsFolderOrMalformedIsNotOpened) {
    write_file(folder / "outside.xml", "<document/>");
    write_file(folder / "banks/broken.xml", "<document><library>");
    write_file(folder / "banks/whole.xml", "<document/>");
    for (const char* name : {"../outside", "broken", "missing"}) {
        EXPECT_FALSE(QuestionBank::load(folder / "banks/", name)) << name;
    }
    EXPECT_TRUE(QuestionBank::load(folder / "banks/", "whole.xml"));
}

TEST_F(Exams, TheStoreCountsWrongLessRightForEachLibrary) {
    auto& store = make_node("Exam").add<QaDao>();
    const auto answer = [&](const char* id, const char* library, std::initializer_list<bool> wrongs) {
        for (const bool wrong : wrongs) store.recordErrorQa(id, "bank", library, wrong);
    };
    answer("once", "o'ne", {false, true, true, false});
    answer("thrice", "o'ne", {true, true, true});
    answer("learnt", "o'ne", {true, false, false});
    answer("once", "two", {true, false});
    answer("elsewhere", "two", {true, true});

    EXPECT_THAT(store.getTopErrorQaId(5, "bank", "o'ne"), ElementsAre("thrice", "once"));
    EXPECT_THAT(store.getTopErrorQaId(0, "bank", "o'ne"), IsEmpty());
    EXPECT_THAT(store.getTopErrorQa(2), ElementsAre(Pair("elsewhere", 2), Pair("thrice", 3)));
}

TEST_F(Exams, EachMemberKeepsTheirOwnCounts) {
    auto& store = make_node("Exam").add<QaDao>();
    {
        DbRepository<QaDao::ErrorQa> file;
        file.CreateDb(PublicClass::filePath + "ErrQa.db");
        file.CreateTable();
        file.Insert(QaDao::ErrorQa{.id = "older", .count = 2, .bankName = "bank", .libName = "one"});
    }
    PublicClass::UserID = "anna";
    store.recordErrorQa("hers", "bank", "one", true);
    store.recordErrorQa("shared", "bank", "one", true);
    PublicClass::UserID = "ben";
    store.recordErrorQa("shared", "bank", "one", false);  // his first answer to it, and right
    store.recordErrorQa("his", "bank", "one", true);
    EXPECT_THAT(store.getTopErrorQaId(5, "bank", "one"), ElementsAre("older", "his"));
    EXPECT_THAT(store.getTopErrorQa(5), ElementsAre(Pair("his", 1), Pair("older", 2)));

    PublicClass::UserID = "anna";
    EXPECT_THAT(store.getTopErrorQaId(5, "bank", "one"), UnorderedElementsAre("older", "hers", "shared"));
    EXPECT_THAT(store.getTopErrorQaId(1, "bank", "one"), ElementsAre("older"));
}

TEST_F(Exams, AWindowIncludesBothItsEnds) {
    std::tm noon{.tm_hour = 12, .tm_mday = 5, .tm_mon = 2, .tm_year = 125, .tm_isdst = -1};
    const auto now = std::chrono::system_clock::from_time_t(std::mktime(&noon));
    const std::pair<const char*, bool> cases[] = {{"2025-03-05 12:00:00 ~ 2025-03-05 12:00:00", true},
                                                  {"2025/3/1 ~ 2025-03-05T12:30", true},
                                                  {"2025-03-05 12:00:01 ~ 2026-01-01", false},
                                                  {"2025-01-01 ~ 2025-03-05 11:59:59", false},
                                                  {"2025-01-01 ~ soon", false},
                                                  {" ~ ", false},
                                                  {"", false}};
    for (const auto& [window, within] : cases) EXPECT_EQ(is_within_window(window, now), within) << window;
}

TEST_F(Exams, RequestsCarryTheirParametersInTheAddress) {
    const WebRequest request =
        WebServicesBase::PostWithParams(servelets::deleteWrongTitle, {{"id", "a&b= 股"}, {"stu"}});
    EXPECT_THAT(request.url, MatchesRegex("http://school.example/oj/wrongTitle/deleteWrongTitle\\?"
                                          "id=a%26b%3D%20%E8%82%A1&&stu=&&timeFlag=[0-9]+"));
    EXPECT_EQ(request.body, "");
    EXPECT_THAT(WebServicesBase::PostWithParams(servelets::none, {}).url, HasSubstr("/oj/?&&timeFlag="));

    EXPECT_FALSE(reply_has_state(R"({"stateCode":"500","time":"2001-01-01"})", "200"));
    EXPECT_TRUE(reply_has_state(R"({"stateCode":200})", "200"));
    EXPECT_TRUE(reply_has_state("state 200", "200"));
}

}  // namespace
}  // namespace tamri
