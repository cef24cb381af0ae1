// Long runs of a learner's exams, against a model of what the error store must then hold.
//
// The learner picks banks and libraries, takes exams and answers right, wrong, not at all or by giving up; gives an
// exam up, takes it again, leaves the results; does a class's homework, going back to revise and handing it in or not
// yet; the host names another member; the viewer is started anew. Both banks have a library of the same name and with
// the same question ids, and the two libraries of one bank share their ids.
//
// The model keeps each member's count of every question of each bank and library: one more for a wrong answer, one
// less for a right one, the row gone at none. At every step the rows of "ErrQa.db" must be the model's, whoever they
// belong to; an exam that starts must hold the questions that the member got wrong most often, as many as 30 % of
// those wanted; the running score, the question number and the results must count what was answered. Homework judges
// what is marked each time the learner moves on from a question, so a question revised is counted again; it shows no
// running score.
//
// The ordinary suite runs 200 steps, the thorough one 3000; to run others:
//
//   TAMRI_EXAM_STEPS=2000 TAMRI_EXAM_SEED=9 build/bin/test-end_to_end --gtest_filter='ExamRuns.*'
//
// A failure gives the seed and the shortest run found that still shows it, in the form that TAMRI_EXAM_REPLAY takes;
// TAMRI_EXAM_TELL=1 lists each step with the page that it left and the counts that the model expects.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include "core/global_state.hpp"
#include "data/repository.hpp"
#include "end_to_end/seeded_run.hpp"
#include "end_to_end/viewer_test.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/scenes.hpp"
#include "support/present.hpp"
#include "teaching/exam/bank_list.hpp"
#include "teaching/exam/error_store.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam/start_panel.hpp"

namespace tamri {
namespace {

using Step = RunStep;

/// A question that is counted: its bank, library and id.
using Asked = std::tuple<std::string, std::string, std::string>;

class ExamRuns : public ViewerTest {
protected:
    static constexpr const char* kExam = "QA0100001";
    enum class Page { banks, start, exam, hand_in, results };

    std::mt19937 dice;
    std::vector<std::string> faults;

    // The model
    std::map<std::string, std::map<Asked, int>> counts;  ///< by member
    std::string member = "-1";
    Page page = Page::banks;
    std::string bank, library;
    bool homework = false;
    int rights = 0;                              ///< judged right in this exam, as often as judged
    std::map<int, bool> verdicts;                ///< of each question moved on from, by its place
    std::map<int, std::set<std::string>> marks;  ///< of homework, by the question's place
    float running_score = 0;                     ///< as the panel adds it up
    bool judged = false;                         ///< the question shown

    static QuestingPanel& panel() { return find_node("Exam", Inactive::Include)->require<QuestingPanel>(); }
    static const Question& question() { return *panel().current(); }
    /// "" if it is not shown.
    std::string text(const std::string& name) {
        const Json shown = widget(name);
        return shown.is_null() ? "" : shown.value("text", "");
    }

    void fault(std::string text) { faults.push_back(std::move(text)); }

    // The banks: "theory" has the libraries "one" and "two", "mock" has "one"; all with the ids 1.1 on.

    static std::string questions(int count, bool with_multiple) {
        std::string xml;
        for (int i = 1; i <= count; ++i) {
            const bool multiple = with_multiple && i % 3 == 0;
            xml += fmt::format(
                "<Question qid='1.{}'><q>问题{}</q><grade>1</grade><right>甲</right>{}<error>乙</error>"
                "<error>丙</error></Question>",
                i, i, multiple ? "<right>丁</right>" : "");
        }
        return xml;
    }
    void write_banks() {
        const std::string folder = BankScriControl::currentQaPath;
        write_file(folder + "theory.xml", "<d><library name='one' id='11'>" + questions(8, false) +
                                              "</library><library name='two' id='12'>" + questions(8, true) +
                                              "</library></d>");
        write_file(folder + "mock.xml", "<d><library name='one' id='21'>" + questions(6, true) + "</library></d>");
    }
    void open_exam() {
        open(kExam);
        write_banks();
        page = Page::banks;
        homework = false;
    }
    /// Through the quit dialog, to the scene switch.
    void leave_scene() {
        key("Escape");
        tap("QuitPanelConfirm");
        until_scene("SceneSwitch");
    }
    /// As the class room opens a class's homework.
    void open_homework() {
        leave_scene();
        write_file(data / "data/classId_7_QAXML.xml",
                   "<d><library name='paper' id='31'>" + questions(8, true) + "</library></d>");
        GlobalVariable::practiceState = PracticeState::classes;
        BankScriControl::selectClassId = "7";
        scenes().load("totalScence");
        frames(3);
        homework = true;
        bank = "classId_7_QAXML";
        library = "paper";
        page = Page::start;
    }

    /// From nothing: no store, no member.
    void begin_run() {
        driver.reset();
        std::filesystem::remove_all(data / "data");
        faults.clear();
        counts.clear();
        member = "-1";
        open_exam();
    }

    // What the store holds

    std::multiset<std::pair<Asked, int>> stored() {
        std::multiset<std::pair<Asked, int>> rows;
        const std::string path = data / "data/ErrQa.db";
        if (!std::filesystem::exists(path)) return rows;
        DbRepository<QaDao::ErrorQa> file;
        file.CreateDb(path);
        file.CreateTable();
        for (const QaDao::ErrorQa& row : file.Select().to_vector()) {
            rows.insert({{row.bankName, row.libName, row.id}, row.count});
        }
        return rows;
    }
    std::multiset<std::pair<Asked, int>> expected() const {
        std::multiset<std::pair<Asked, int>> rows;
        for (const auto& [who, theirs] : counts) {
            for (const auto& [asked, count] : theirs) rows.insert({asked, count});
        }
        return rows;
    }
    static std::string describe(const std::multiset<std::pair<Asked, int>>& rows) {
        std::vector<std::string> all;
        for (const auto& [asked, count] : rows) {
            all.push_back(
                fmt::format("{}/{}/{}={}", std::get<0>(asked), std::get<1>(asked), std::get<2>(asked), count));
        }
        return "{" + join(all, " ") + "}";
    }

    void count(bool wrong) {
        const Asked asked{bank, library, question().qid};
        auto& theirs = counts[member];
        const int now = (theirs.contains(asked) ? theirs[asked] : 0) + (wrong ? 1 : -1);
        if (now > 0) {
            theirs[asked] = now;
        } else {
            theirs.erase(asked);
        }
        if (!wrong) {
            ++rights;
            running_score += GlobalVariable::score * (1.f / static_cast<float>(ScenceData::questionTotal));
        }
        judged = true;
    }

    // Checks

    /// The exam that has just started holds the member's worst questions of its library.
    void check_draw(int wanted, int eligible) {
        if (page != Page::exam) return fault("no exam started");
        const int total = std::min(wanted, eligible);
        if (ScenceData::questionTotal != total) {
            fault(fmt::format("an exam of {} questions, not {}", ScenceData::questionTotal, total));
        }
        std::vector<std::pair<int, std::string>> worst;
        for (const auto& [asked, count] : counts[member]) {
            if (std::get<0>(asked) == bank && std::get<1>(asked) == library)
                worst.emplace_back(count, std::get<2>(asked));
        }
        std::ranges::sort(worst, std::greater<>());
        const std::size_t due = std::min<std::size_t>(
            worst.size(), static_cast<std::size_t>(GlobalVariable::errorReappear * static_cast<float>(wanted)));
        std::set<std::string> drawn;
        for (const Question& one : ScenceData::questions) drawn.insert(one.qid);
        std::size_t found = 0;
        for (std::size_t i = 0; i < worst.size(); ++i) {
            const bool in = drawn.contains(worst[i].second);
            found += in ? 1 : 0;
            if (!in && due > 0 && worst[i].first > worst[due - 1].first) {
                fault(fmt::format("the exam left out {}, answered wrong {} times more than right", worst[i].second,
                                  worst[i].first));
            }
        }
        if (found < due) fault(fmt::format("the exam holds {} of the {} worst questions due", found, due));
    }

    void check_page() {
        if (const auto rows = stored(), wanted = expected(); rows != wanted) {
            fault("the error store holds " + describe(rows) + " instead of " + describe(wanted));
        }
        if (page == Page::exam) {
            const int index = panel().questionIndex;
            if (text("QuestionIndex") != fmt::format("{}/{}", index + 1, ScenceData::questionTotal)) {
                fault("the question number reads " + text("QuestionIndex"));
            }
            if (homework) {
                if (shows("Score")) fault("homework shows a running score");
            } else if (text("Score") != fmt::format("得分：{}", std::lround(running_score))) {
                fault(fmt::format("the running score reads {} after {} right", text("Score"), rights));
            }
        }
        if (page == Page::results) {
            const auto right = std::ranges::count_if(verdicts, [](const auto& verdict) { return verdict.second; });
            const float score =
                GlobalVariable::score * static_cast<float>(right) / static_cast<float>(QuestingPanel::selecteds.size());
            if (text("FinalScore") != fmt::format("{} 分", std::lround(score))) {
                fault(fmt::format("the results read {} after {} right", text("FinalScore"), rights));
            }
            if (text("Rate") != fmt::format("正 确 率 {:.2f} %", score)) fault("the accuracy reads " + text("Rate"));
        }
    }

    // Actions. Each does nothing where it cannot be done.

    void enter_exam(const std::string& button) {
        const int eligible = bank == "mock" ? 6 : 8;
        // Homework takes all its questions.
        const int wanted = homework ? eligible : GlobalVariable::questionCount;
        rights = 0;
        verdicts.clear();
        marks.clear();
        running_score = 0;
        judged = false;
        tap(button);
        frames(3);
        page = find_node("QuestingPanel") ? Page::exam : page;
        check_draw(wanted, eligible);
    }

    void choose(const std::string& option) {
        const auto& shown = present(QuestingPanel::selecteds.at(panel().questionIndex)).randomAnswers;
        tap(std::to_string(std::ranges::find(shown, option) - shown.begin()));
    }

    /// After the question is answered: on to the next, or to the results.
    void move_on(bool right) {
        const int index = panel().questionIndex;
        verdicts[index] = right;
        tap("NextButton");
        judged = false;
        if (index == ScenceData::questionTotal - 1) page = homework ? Page::hand_in : Page::results;
    }

    void act(const Step& step) {
        const std::string& what = step.action;
        if (what == "member") {
            if (page == Page::exam || page == Page::results) return;
            host("mb_id", step.target);
            frames(2);
            member = step.target;
        } else if (what == "restart") {
            start();
            open_exam();
        } else if (what == "homework") {
            if (page != Page::exam && page != Page::hand_in) open_homework();
        } else if (what == "bank") {
            if (homework && page != Page::exam && page != Page::hand_in) {
                leave_scene();
                open_exam();
            }
            if (page == Page::start) {
                tap("StartPanelBack");
                tap("ExitPanelConfirm");
                page = Page::banks;
            }
            if (page != Page::banks) return;
            tap(step.target);
            frames(2);
            bank = step.target;
            library = "one";
            page = Page::start;
        } else if (what == "library") {
            if (page != Page::start || homework) return;
            const std::string wanted = bank == "mock" ? "one" : step.target;
            for (Node* row : find_node("Exam", Inactive::Include)->require<StartPanel>().parentTransForm->children()) {
                const Node* label = row->name().starts_with("Library") ? row->find_below("Text") : nullptr;
                if (label && label->require<ui::Label>().text() == wanted) tap(row->name());
            }
            library = wanted;
        } else if (what == "count") {
            if (page != Page::start || homework) return;
            tap("CountChoice");
            tap("CountChoiceOption" + step.target);
        } else if (what == "start") {
            if (page == Page::start) enter_exam("StartButton");
        } else if (what == "again") {
            if (page == Page::results) enter_exam("AgainButton");
        } else if (what == "leave") {
            if (page != Page::results) return;
            tap("EndPanelBack");
            tap("BackPanel_2Confirm");
            page = Page::start;
        } else if (what == "give-up") {
            if (page != Page::exam) return;
            tap("GiveUpButton");
            if (step.target == "no") return tap("QueBackPanelCancel");
            tap("QueBackPanelConfirm");
            page = Page::start;
        } else if (what == "hand-in") {
            if (page != Page::hand_in) return;
            tap(step.target == "no" ? "TestEndPanelCancel" : "TestEndPanelConfirm");
            page = step.target == "no" ? Page::exam : Page::results;
        } else if (page == Page::exam && homework) {
            do_homework(what);
        } else if (page == Page::exam && !judged) {
            answer(what);
        }
    }

    /// Homework judges what is marked when the learner moves on, and lets them go back.
    void do_homework(const std::string& how) {
        const Question asked = question();
        const int index = panel().questionIndex;
        std::set<std::string>& marked = marks[index];
        const auto mark_only = [&](const std::function<bool(const std::string&)>& wanted) {
            for (const std::string& option : asked.answers) {
                if (wanted(option) == marked.contains(option)) continue;
                const bool was = marked.contains(option);
                choose(option);
                if (was) {
                    marked.erase(option);
                    continue;
                }
                // A single choice takes one mark in the place of another.
                if (!asked.is_multiple_choice()) marked.clear();
                marked.insert(option);
            }
        };
        if (how == "right") {
            mark_only([&](const std::string& option) { return asked.is_right(option); });
        } else if (how == "wrong") {
            mark_only([](const std::string& option) { return option == "乙"; });
        } else if (how == "back") {
            if (index > 0) tap("LastButton");
            return;
        } else if (how != "skip") {
            return;
        }
        const bool judges = asked.is_multiple_choice() || !marked.empty();
        const bool right = marked.size() == asked.rightAnswers.size() &&
                           std::ranges::all_of(marked, [&](const std::string& one) { return asked.is_right(one); });
        if (judges) count(!right);
        move_on(judges && right);
    }

    void answer(const std::string& how) {
        const Question asked = question();
        if (how == "right") {
            for (const std::string& option : asked.rightAnswers) choose(option);
            if (asked.is_multiple_choice()) tap("NextButton");
            count(false);
        } else if (how == "wrong") {
            choose("乙");
            if (asked.is_multiple_choice()) tap("NextButton");
            count(true);
        } else if (how == "reveal") {
            tap("ShowAnswerButton");
            count(true);
        } else if (how == "skip") {
            // A single choice goes by unjudged; a multiple choice is judged with nothing marked.
            if (asked.is_multiple_choice()) {
                tap("NextButton");
                count(true);
            }
        } else {
            return;
        }
        move_on(how == "right");
    }

    // Runs

    std::vector<Step> random_steps(int count) {
        static const std::vector<std::pair<std::string, int>> kActions{
            {"right", 20},  {"wrong", 12},   {"reveal", 4}, {"skip", 4},    {"start", 8}, {"again", 4},
            {"leave", 3},   {"give-up", 2},  {"bank", 3},   {"library", 3}, {"count", 2}, {"member", 2},
            {"restart", 1}, {"homework", 2}, {"back", 4},   {"hand-in", 6}};
        std::vector<int> weights;
        for (const auto& [name, weight] : kActions) weights.push_back(weight);
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        const auto one_of = [&](std::vector<std::string> options) {
            return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(dice)];
        };
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) {
            const std::string& name = kActions[pick(dice)].first;
            std::string target;
            if (name == "bank") target = one_of({"theory", "mock"});
            if (name == "library") target = one_of({"one", "two"});
            if (name == "count") target = one_of({"0", "1"});
            if (name == "member") target = one_of({"anna", "ben", "-1"});
            if (name == "give-up") target = one_of({"yes", "no"});
            if (name == "hand-in") target = one_of({"yes", "yes", "no"});
            steps.push_back({name, target});
        }
        return steps;
    }

    /// Gives the number of steps run before the first fault, or all of them.
    std::size_t run(const std::vector<Step>& steps) {
        begin_run();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            act(steps[i]);
            if (std::getenv("TAMRI_EXAM_TELL")) {
                std::cout << steps[i].action << " " << steps[i].target << " page " << static_cast<int>(page) << " "
                          << describe(expected()) << "\n";
            }
            check_page();
            if (!faults.empty()) return i;
        }
        return steps.size();
    }

    bool fails(const std::vector<Step>& steps) { return run(steps) < steps.size(); }

    /// The shortest run found that still fails, leaving out ever smaller parts, within a budget of replays.
    std::vector<Step> shrink(std::vector<Step> steps) {
        int budget = setting("TAMRI_EXAM_REPLAYS", 40);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (std::size_t size = steps.size() / 2; size >= 1 && budget > 0; size /= 2) {
            for (std::size_t start = 0; start + size <= steps.size() && budget > 0;) {
                if (std::chrono::steady_clock::now() > until) return steps;
                std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
                rest.insert(rest.end(), steps.begin() + static_cast<std::ptrdiff_t>(start + size), steps.end());
                --budget;
                if (!rest.empty() && fails(rest)) {
                    steps = std::move(rest);
                } else {
                    start += size;
                }
            }
        }
        return steps;
    }
};

TEST_F(ExamRuns, WhatALearnerGotWrongIsKeptForThemAlone) {
    const bool long_run = std::getenv("TAMRI_EXAM_LONG") != nullptr;
    const int seed = setting("TAMRI_EXAM_SEED", long_run ? 2026 : 7);
    const int count = setting("TAMRI_EXAM_STEPS", long_run ? 3000 : 200);
    dice.seed(static_cast<std::mt19937::result_type>(seed));
    std::vector<Step> steps = random_steps(count);
    if (const char* replay = std::getenv("TAMRI_EXAM_REPLAY")) steps = parse_run(replay);
    const std::size_t reached = run(steps);
    if (reached == steps.size()) return;

    const std::vector<std::string> first = faults;
    steps.resize(reached + 1);
    const std::vector<Step> shortest = shrink(steps);
    fails(shortest);
    ADD_FAILURE() << "seed " << seed << ", step " << reached + 1 << " of " << count << ": " << join(first, "; ")
                  << "\nthe shortest run found (" << join(faults, "; ") << "):\n"
                  << "TAMRI_EXAM_REPLAY='" << run_text(shortest) << "'";
}

TEST_F(ExamRuns, RunsThatOnceWentWrongGoRight) {
    const char* const runs[] = {
        // Another member's right answer took a wrong one off the first member's count.
        ("bank theory;start ;wrong ;give-up yes;member ben;start ;right ;right ;right ;right ;right ;right ;right ;"
         "right "),
    };
    for (const char* text : runs) {
        const std::vector<Step> steps = parse_run(text);
        EXPECT_EQ(run(steps), steps.size()) << text << "\n" << join(faults, "\n");
    }
}

}  // namespace
}  // namespace tamri
