/*
 * Opens the exam database and fills a new one with colleges, classes and papers. The papers are
 * made from sample_questions(), one for each topic, and all belong to the first class.
 */
#include "services/school.hpp"

#include <algorithm>

#include "engine/base/text.hpp"
#include "services/sample_questions.hpp"

namespace tamri::services {
namespace {

constexpr const char *kOpened = "2024-09-01 08:00:00", *kLongPast = "2024-10-01 22:00:00",
                     *kFarAhead = "2099-12-31 22:00:00";

}  // namespace

School::School(const std::string& path) : database_(std::make_shared<Database>(path, Sync::Skip)) {
    // A college row marks a filled database. The transaction keeps a failure halfway from leaving
    // that mark without the rest.
    if (!rows<College>().first()) transaction([this] { add_samples(); });
}

void School::add_samples() {
    add(College{{}, "TMYX", "示范医学院"});
    add(College{{}, "TMHL", "示范护理学院"});
    const int course = add(Course{{}, "系统解剖学（一班）", "林老师", kSampleClassCode, kOpened, kFarAhead});
    add(Course{{}, "局部解剖学（选修）", "周老师", kIdleClassCode, kOpened, kFarAhead});
    add(Course{{}, "解剖学暑期班", "陈老师", kClosedClassCode, kOpened, kLongPast});
    add_paper({{}, course, "脉管与神经单元测验", kOpened, kFarAhead}, kVesselsAndNervesTopic);
    add_paper({{}, course, "运动系统单元测验", kOpened, kFarAhead}, kLocomotorTopic);
    // Already closed, so commit_score refuses submissions to it.
    add_paper({{}, course, "内脏学单元测验", kOpened, kLongPast}, kVisceraTopic);
}

void School::add_paper(Paper paper, std::string_view topic) {
    const int paper_id = add(std::move(paper));
    // Counts the questions of this topic only. The right options start in front and are rotated
    // left by `turn`: with one right among four, the answers run A, D, C, B and then A again.
    // Every sample needs an option, as their number is the divisor.
    std::size_t turn = 0;
    for (const SampleQuestion& sample : sample_questions()) {
        if (sample.topic != topic) continue;
        std::vector<std::string> options(sample.right.begin(), sample.right.end());
        options.insert(options.end(), sample.wrong.begin(), sample.wrong.end());
        // So that the right answer is not always A.
        std::ranges::rotate(options, options.begin() + turn++ % options.size());
        // Built after the rotation and in letter order, so three right options in front give
        // "ABC".
        std::string correct;
        for (char letter = 'A'; const std::string& option : options) {
            if (std::ranges::count(sample.right, option)) correct += letter;
            ++letter;
        }
        add(PaperQuestion{{}, paper_id, std::string(sample.text), join(options, "\n"), correct});
    }
}

}  // namespace tamri::services
