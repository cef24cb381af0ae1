/*
 * Answers the posts under "/oj/" with JSON drawn from a School's tables. add_exam_endpoints
 * registers each path of kEndpoints, and every request opens the database and runs its handler
 * within one transaction, so that a handler's checks and writes belong together. Refusals that a
 * handler foresees are told in the body, by `stateCode` or `result`, and not by the HTTP status.
 * The homework and the wrong questions share homework_document and differ in the filter they pass;
 * what commit_score stores as wrong answers is what that filter later looks up.
 */
#include <fmt/chrono.h>

#include "core/json.hpp"
#include "engine/base/text.hpp"
#include "services/endpoints/endpoints.hpp"
#include "services/school.hpp"

namespace tamri::services {
namespace {

// Values of `stateCode`: kUnknown for a lookup that fails or details that are missing, kRefused
// for a request that a rule forbids, such as a second registration or a late submission.
constexpr const char *kDone = "200", *kUnknown = "409", *kRefused = "500";
// homework_document answers in another shape than the rest: `msg` and a boolean `result`, without
// a `stateCode`.
const Json kNothingFound{{"msg", "查询失败"}, {"result", false}};

Json outcome(const char* state, const char* result) {
    return {{"stateCode", state}, {"result", result}};
}

// Must keep the format of the stored times, since join_class and commit_score compare them as
// texts; the fields are padded to a fixed width for that.
std::string now() {
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::time(nullptr)));
}

/// No row has the id 0.
std::int64_t id_in(std::string_view text) {
    // Text that is no number therefore makes a lookup come back empty, and the handlers need no
    // check of their own for it.
    return parse_int(text).value_or(0);
}

// Students and classes

Json is_student(School& school, const Request& request) {
    const auto student = school.rows<Student>().where("uuid", request.parameter("uuid")).first();
    if (!student) {
        return {{"stateCode", kUnknown},
                {"result", "false"},
                {"school", to_json_value(school.rows<College>().to_vector())}};
    }
    Json info = to_json_value(*student);
    // The id goes out as text, like the ids of papers and questions.
    info["id"] = std::to_string(student->id);
    return {{"stateCode", kDone}, {"message", "True"}, {"result", "true"}, {"stuInfo", Json::array({info})}};
}

Json register_student(School& school, const Request& request) {
    const auto given = [&](const char* name) { return request.parameter(name); };
    // The leading {} is the Numbered base, whose id the database makes. The rest follow the order
    // of Student's fields; as all are strings, a change of that order would compile and mix them
    // up.
    const Student student{
        {}, given("uuid"), given("no"), given("name"), given("gender"), given("phone"), given("email")};
    // Only these two are required; the other fields may be empty.
    if (student.uuid.empty() || student.no.empty()) return outcome(kUnknown, "信息不完整");
    const auto students = school.rows<Student>();
    // Either one being taken is enough to refuse, so a member registers once and a number belongs
    // to one member.
    if (students.where("no", student.no).first() || students.where("uuid", student.uuid).first()) {
        return outcome(kRefused, "该学号已注册");
    }
    school.add(student);
    return outcome(kDone, "学生信息注册成功");
}

Json classes_of_student(School& school, const Request& request) {
    const auto student = school.rows<Student>().where("no", request.parameter("stuNo")).first();
    if (!student) return outcome(kUnknown, "学生不存在");
    // A student without classes gets an empty list and still kDone.
    Json classes = Json::array();
    for (const Membership& membership : school.rows<Membership>().where("student", student->id)) {
        classes.push_back(to_json_value(school.table<Course>().find(membership.course)));
    }
    return {{"stateCode", kDone}, {"classesList", classes}};
}

Json find_class(School& school, const Request& request) {
    const auto course = school.rows<Course>().where("code", request.parameter("code")).first();
    if (!course) return outcome(kUnknown, "班课码不存在");
    return {{"stateCode", kDone}, {"classesList", Json::array({to_json_value(*course)})}};
}

// join_class refuses when this holds, and commit_score refuses when it does not.
bool is_member(School& school, int student, int course) {
    return school.rows<Membership>().where("student", student).where("course", course).first().has_value();
}

Json join_class(School& school, const Request& request) {
    const auto student = school.rows<Student>().where("uuid", request.parameter("uuid")).first();
    const auto course = school.rows<Course>().where("code", request.parameter("classCode")).first();
    if (!student || !course) return outcome(kUnknown, "学生或班课不存在");
    // Tested before the closing time, so a member of a closed class hears of the repetition and
    // not of the deadline.
    if (is_member(school, student->id, course->id)) return outcome(kRefused, "重复录入班课信息");
    // The closing second still counts: with an end of 22:00:00, joining at 22:00:00 passes and at
    // 22:00:01 is refused.
    if (course->codeEndTime < now()) return outcome(kRefused, "该班课时间已截止");
    school.add(Membership{{}, student->id, course->id});
    return outcome(kDone, "班课信息录入成功");
}

// Papers

Json question_json(const PaperQuestion& question) {
    Json json{{"id", std::to_string(question.id)},
              {"subject", question.subject},
              {"correct", question.correct},
              {"type", "text"}};
    // The options "股骨\n胫骨" become `option_a` "股骨" and `option_b` "胫骨". The keys have small
    // letters, while `correct` in the sample papers has capitals.
    for (char letter = 'a'; const std::string& option : split(question.options, '\n')) {
        json[fmt::format("option_{}", letter++)] = option;
    }
    return json;
}

/// The papers of the request's class, each with those of its questions that are `wanted`.
Json homework_document(School& school, const Request& request, const std::function<bool(int question)>& wanted) {
    Json papers = Json::array();
    for (const Paper& paper : school.rows<Paper>().where("course", id_in(request.parameter("classesId")))) {
        Json questions = Json::array();
        for (const PaperQuestion& question : school.rows<PaperQuestion>().where("paper", paper.id)) {
            if (wanted(question.id)) questions.push_back(question_json(question));
        }
        // A paper of which nothing is wanted is left out, so the wrong questions list only papers
        // that have some.
        if (questions.empty()) continue;
        papers.push_back({{"testpaperId", std::to_string(paper.id)},
                          {"testpaperName", paper.name},
                          {"score", "100"},
                          {"startTime", paper.startTime},
                          {"closeTime", paper.closeTime},
                          {"SubjectData", questions}});
    }
    // An unknown class and a class without papers end here alike.
    return papers.empty() ? kNothingFound : Json{{"msg", "查询成功"}, {"result", true}, {"data", papers}};
}

Json homework(School& school, const Request& request) {
    return homework_document(school, request, [](int) { return true; });
}

TableQuery<WrongAnswer> wrong_answers(School& school, std::int64_t student, std::int64_t question) {
    return school.rows<WrongAnswer>().where("student", student).where("question", question);
}

// With no such row this does nothing, so delete_wrong_question reports success either way.
void forget_wrong_answer(School& school, std::int64_t student, std::int64_t question) {
    for (const WrongAnswer& row : wrong_answers(school, student, question)) school.table<WrongAnswer>().Delete(row);
}

Json wrong_questions(School& school, const Request& request) {
    const auto student = id_in(request.parameter("studentId"));
    // The filter is called only while homework_document runs, so it may hold `student` by
    // reference. It makes one query for each question of the class.
    return homework_document(
        school, request, [&](int question) { return wrong_answers(school, student, question).first().has_value(); });
}

Json delete_wrong_question(School& school, const Request& request) {
    forget_wrong_answer(school, id_in(request.parameter("stu")), id_in(request.parameter("id")));
    return outcome(kDone, "删除成功");
}

// Grades

Json commit_score(School& school, const Request& request) {
    // The whole submission is JSON text inside a single form parameter.
    const Json record = parse_json(request.parameter("testpaperjson"));
    const auto student = school.table<Student>().find(id_in(member_text(record, "studentId")));
    const auto paper = school.table<Paper>().find(id_in(member_text(record, "testpaperId")));
    const auto score = parse_float(member_text(record, "testpaperStudentScore"));
    // The order matters: student, paper and score are known to exist before they are used. The
    // `uuid` has to belong to the student of that id, and the student to the paper's class; any
    // mismatch gets the same answer.
    if (!student || !paper || !score || student->uuid != member_text(record, "uuid") ||
        !is_member(school, student->id, paper->course)) {
        return outcome(kUnknown, "提交失败");
    }
    // Read once, so that the time checked is the time stored with the grade.
    const std::string time = now();
    // Both limits are inclusive.
    if (time < paper->startTime || time > paper->closeTime) return outcome(kRefused, "不在作业期限内");
    // Each accepted submission adds a row; earlier grades stay, and `grades` lists them all.
    school.add(Grade{{}, student->id, paper->id, *score, time});
    for (const Json& answer : record.value("data", Json::array())) {
        const int question = static_cast<int>(id_in(member_text(answer, "id")));
        // The new answer replaces the old one, which keeps one row for a student and question. A
        // question that `data` does not mention keeps its row.
        forget_wrong_answer(school, student->id, question);
        school.add(WrongAnswer{{}, student->id, question, member_text(answer, "option")});
    }
    return outcome(kDone, "提交成功");
}

Json grades(School& school, const Request& request) {
    Json rows = Json::array();
    // Ids grow with each insertion, so this order is newest first.
    for (const Grade& grade :
         school.rows<Grade>().where("student", id_in(request.parameter("stuId"))).order_by_descending("id")) {
        const auto paper = school.table<Paper>().find(grade.paper);
        // A grade does not name its class, so the class is found through the paper.
        if (!paper || paper->course != id_in(request.parameter("classId"))) continue;
        rows.push_back({{"name", paper->name},
                        {"submission_time", grade.time},
                        {"testpaper_student_score", to_json_value(grade.score)}});
    }
    return {{"stateCode", kDone}, {"data", rows}};
}

using Handler = Json (*)(School&, const Request&);
// A new line here is all that it takes to serve another path.
constexpr std::pair<const char*, Handler> kEndpoints[] = {
    {"studentClass/isStudentExists", is_student},
    {"studentClass/studentRegister", register_student},
    {"studentClass/getClasses", classes_of_student},
    {"studentClass/isClassesExists", find_class},
    {"studentClass/joinClass", join_class},
    {"studentTestpaper/studentTestpaperTitle", homework},
    {"studentTestpaper/commitScore", commit_score},
    {"studentTestpaper/queryScore", grades},
    {"wrongTitle/selectStudentWrongTitlteNo", wrong_questions},
    {"wrongTitle/deleteWrongTitle", delete_wrong_question},
};

}  // namespace

void add_exam_endpoints(Site& site) {
    for (const auto& [path, handle] : kEndpoints) {
        // The site is held by reference and has to outlive the handler; `handle` is copied.
        site.post(fmt::format("/oj/{}", path), [&site, handle](const Request& request) {
            // On a new file the constructor adds the samples in a transaction of its own, which
            // has ended before the next line but one begins another.
            School school(site.state_file("exams.db"));
            Reply reply;
            school.transaction([&] { reply.body = json_text(handle(school, request)); });
            return reply;
        });
    }
}

}  // namespace tamri::services
