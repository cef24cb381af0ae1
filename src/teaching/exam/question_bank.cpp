/*
 * Loads the XML document of a bank, lists its libraries and draws the questions of an exam from
 * them. The lookups pass pugixml nodes around, which are only handles into the document that the
 * bank shares ownership of, so they must not outlive it. Drawing filters and orders such handles
 * first and builds Question records only from those that remain. Where several libraries share a
 * name, their questions are pooled, while the id is that of the first.
 */
#include "teaching/exam/question_bank.hpp"

#include <unordered_map>
#include <unordered_set>

#include "core/debug_log.hpp"
#include "data/files.hpp"
#include "data/safe_path.hpp"
#include "data/xml.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

std::string_view qid_of(pugi::xml_node question) {
    return question.attribute("qid").value();
}

/// Changes each question's place with another's. Fewer than three keep their order.
void shuffle_pool(std::vector<pugi::xml_node>& pool) {
    const int size = std::ssize(pool);
    if (size < 3) return;
    // The modulo wraps the partner round to the start of the pool: with five questions, place 3
    // and an offset of 4 give place 2.
    for (int place = 0; place < size; ++place) std::swap(pool[place], pool[(place + random_int(1, size)) % size]);
}

}  // namespace

std::shared_ptr<pugi::xml_document> load_bank_file(const std::string& folder, const std::string& name) try {
    // The throw is caught by this function's own handler, so a refused name ends like a failed
    // read, with a log line and null.
    if (folder.empty() || !is_safe_relative_path(name)) throw Error("it is not in a bank folder");
    return Tamri_DirFiles::loadXml(folder, name + ".xml");
} catch (const std::exception& failure) {
    DebugLog::DebugLogInfo(fmt::format("the bank {} cannot be read: {}", name, failure.what()));
    return nullptr;
}

std::vector<BankEntry> read_bank_index(const pugi::xml_document& index) {
    std::vector<BankEntry> entries;
    for (const pugi::xml_node bank : first_element(index, "banks")) {
        // Comments and text between the banks are nodes too, and would otherwise become entries.
        if (bank.type() != pugi::node_element) continue;
        entries.push_back(
            {inner_text(bank.child("bankName")), inner_text(bank.child("tips")), inner_text(bank.child("fileName"))});
    }
    return entries;
}

std::optional<QuestionBank> QuestionBank::load(const std::string& folder, const std::string& name) {
    auto document = load_bank_file(folder, name);
    return document ? std::optional(QuestionBank(std::move(document))) : std::nullopt;
}

std::vector<QuestionBank::Library> QuestionBank::libraries() const {
    std::vector<Library> offered;
    for (const pugi::xml_node library : elements_named(*document_, "library")) {
        if (!library.child("Question")) continue;
        const auto start = library.attribute("startTime"), close = library.attribute("closeTime");
        const std::string window = start && close ? fmt::format("{} ~ {}", start.value(), close.value()) : "";
        // Drops the fractions of the seconds: "08:00:00.0 ~ 09:00:00.0" becomes "08:00:00 ~
        // 09:00:00".
        offered.push_back({library.attribute("name").value(), replace_all(window, ".0", "")});
    }
    return offered;
}

std::string QuestionBank::id_of(std::string_view library) const {
    const auto found = libraries_named(library);
    return found.empty() ? "" : found.front().attribute("id").value();
}

int QuestionBank::question_count(std::string_view library) const {
    return std::ssize(questions_of(library));
}

std::vector<Question> QuestionBank::draw(std::string_view library, int count, float max_grade,
                                         const std::vector<std::string>& first) const {
    std::vector<pugi::xml_node> pool = questions_of(library);
    // Grades are checked before the ids, so a question asked for by id is also left out if its
    // grade is too high or is not a number.
    std::erase_if(pool, [&](pugi::xml_node question) {
        const auto grade = parse_float(inner_text(question.child("grade")));
        return !grade || *grade > max_grade;
    });

    std::unordered_map<std::string_view, pugi::xml_node> by_id;
    // emplace keeps the first question of a repeated id. The keys are views of the document's own
    // text, not of temporaries.
    for (const pugi::xml_node question : pool) by_id.emplace(qid_of(question), question);
    std::vector<pugi::xml_node> order;
    for (const std::string& id : first) {
        // An id that is not in the filtered pool is passed over without a log line.
        if (const auto found = by_id.find(id); found != by_id.end()) order.push_back(found->second);
    }
    // Whatever has one of these ids must not come up again among the random ones. The check for a
    // "q" applies only here, so a question asked for by id may lack one.
    const std::unordered_set<std::string_view> taken(first.begin(), first.end());
    std::erase_if(pool,
                  [&](pugi::xml_node question) { return !question.child("q") || taken.contains(qid_of(question)); });
    shuffle_pool(pool);
    order.insert(order.end(), pool.begin(), pool.end());

    // The wanted ids stand in front, so they survive the cut first: two of them and a count of 5
    // leave room for three random ones. A count of 10 with 7 available gives 7, and a negative
    // count gives none.
    order.resize(std::clamp<int>(count, 0, std::ssize(order)));
    return {order.begin(), order.end()};
}

std::vector<pugi::xml_node> QuestionBank::libraries_named(std::string_view name) const {
    auto found = elements_named(*document_, "library");
    std::erase_if(found, [&](pugi::xml_node library) { return library.attribute("name").value() != name; });
    return found;
}

std::vector<pugi::xml_node> QuestionBank::questions_of(std::string_view library) const {
    std::vector<pugi::xml_node> questions;
    for (const pugi::xml_node paper : libraries_named(library)) {
        for (const pugi::xml_node question : paper.children("Question")) questions.push_back(question);
    }
    return questions;
}

}  // namespace tamri
