/*
 * Turns a class's stored JSON document into the XML bank for the exam, and later finds the
 * service's letters for the options a learner chose. JsonToXml reads the document, builds the
 * whole XML tree in memory paper by paper, and only then writes the bank. Sorting the options into
 * right and wrong texts drops their letters, so getOption goes back to the same document, found
 * through GlobalVariable::bankName and libName, and matches options by their trimmed text. Bank
 * and document share one name, from which both paths are derived.
 */
#include "teaching/class_room/homework_bank.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/pending_file.hpp"
#include "data/xml_file.hpp"
#include "engine/base/text.hpp"
#include "teaching/exam/bank_list.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam_service.hpp"

namespace tamri {
namespace {

using Document = JsonToXmlTool::jsonTextModel;
/// A question's letters, by the trimmed texts of its options.
using Letters = std::map<std::string, char>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A missing file is an ordinary case and gives nothing. Text that cannot be understood throws
// instead, and each caller decides what that costs.
std::optional<Document> read_document(std::string_view bank) {
    const std::string path = JsonToXmlTool::document_path(bank);
    if (!std::filesystem::exists(path)) return std::nullopt;
    return from_json_text<Document>(read_text_file(path));
}

void append_paper(pugi::xml_node root, const JsonToXmlTool::jsonLibModel& paper) {
    pugi::xml_node library = root.append_child("library");
    const std::pair<const char*, std::optional<std::string>> attributes[] = {{"id", paper.testpaperId},
                                                                             {"name", paper.testpaperName},
                                                                             {"score", paper.score},
                                                                             {"startTime", paper.startTime},
                                                                             {"closeTime", paper.closeTime}};
    for (const auto& [name, value] : attributes) {
        // An absent value leaves its attribute out, while one that is present but empty is still
        // written.
        if (value) library.append_attribute(name) = value->c_str();
    }
    for (const auto& given : paper.SubjectData) {
        Question question;
        question.qid = given.id;
        question.q = given.subject;
        // The wrong options come first in this call and the right ones second. It throws for a
        // question without `correct`, which abandons the whole bank and not just this question.
        given.getList(question.erroranswers, question.rightAnswers);
        question.append_to(library);
    }
}

std::map<std::string, Letters> letters_by_question(const Document& document, const std::string& paper_name) {
    std::map<std::string, Letters> letters;
    for (const auto& paper : document.data) {
        if (paper.testpaperName != paper_name) continue;
        for (const auto& question : paper.SubjectData) {
            // Papers of the same name are merged. If two options of a question have the same
            // trimmed text, the later letter wins: A "4" and C "4 " leave only C for "4".
            for (const auto& [letter, text] : question.lettered_options()) letters[question.id][trim(text)] = letter;
        }
    }
    return letters;
}

// The letters follow the order of `chosen`: with A "red" and C "blue", the choice {"blue", "red"}
// gives "CA". A single text without a letter discards those already found and gives kNothing, so a
// partial answer is not passed off as a whole one.
std::string spell(const Selected& answer, const Letters& letters) {
    std::string option;
    for (const std::string& text : answer.chosen) {
        const auto found = letters.find(trim(text));
        if (found == letters.end()) {
            DebugLog::DebugLogInfo(fmt::format("question {} has no option \"{}\"", answer.qid, text));
            return Selected::kNothing;
        }
        option += found->second;
    }
    return option.empty() ? Selected::kNothing : option;
}

}  // namespace

std::vector<std::pair<char, std::string>> JsonToXmlTool::jsonQuestionModel::lettered_options() const {
    std::vector<std::pair<char, std::string>> options;
    for (char letter = 'A'; const auto* option : {&option_a, &option_b, &option_c, &option_d, &option_e}) {
        if (*option) options.emplace_back(letter, **option);
        // The letter advances past a missing option too. Without option_b the others are still A,
        // C, D and E, as `correct` names them.
        ++letter;
    }
    return options;
}

void JsonToXmlTool::jsonQuestionModel::getList(std::vector<std::string>& errorList,
                                               std::vector<std::string>& rightList) const {
    // Checked before the lists are cleared, so that they are unchanged when this throws.
    if (!correct) throw Error("question {} does not say which options are right", id);
    errorList.clear();
    rightList.clear();
    const std::string named = to_upper(*correct);
    for (auto& [letter, text] : lettered_options()) {
        (named.find(letter) == named.npos ? errorList : rightList).push_back(std::move(text));
    }
}

std::string JsonToXmlTool::bank_path(std::string_view bank) {
    return fmt::format("{}{}.xml", PublicClass::filePath, bank);
}

std::string JsonToXmlTool::document_path(std::string_view bank) {
    // The bank "classId_7_QAXML" has its document in "classId_7_QAJSON.json".
    return fmt::format("{}{}.json", PublicClass::filePath, replace_all(bank, "QAXML", "QAJSON"));
}

bool JsonToXmlTool::is_anothers(std::string_view bank) {
    const auto document = load_bank_file(PublicClass::filePath, std::string(bank));
    const pugi::xml_attribute student =
        document ? document->document_element().attribute(kStudent) : pugi::xml_attribute();
    // Without a bank or the attribute, `student` is empty and the answer is no.
    return student && student.value() != Enrolment::sin.id;
}

void JsonToXmlTool::JsonToXml(int classId, const std::string& className, std::string_view isError) {
    const std::string bank = BankScriControl::class_bank(std::to_string(classId), isError);
    const auto document = read_document(bank);
    // A document without papers leaves an earlier bank as it is.
    if (!document || document->data.empty()) return;

    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child("document");
    root.append_attribute("name") = className.c_str();
    // A wrong-question set is one student's, and the device may be shared.
    if (!isError.empty()) root.append_attribute(kStudent) = Enrolment::sin.id.c_str();
    // This stands outside the try block on purpose: a question that cannot be converted throws to
    // the caller before any file is opened. Failures in writing, below, are logged here and go no
    // further.
    for (const jsonLibModel& paper : document->data) append_paper(root, paper);
    try {
        PendingFile file(bank_path(bank));
        file.write(as_bytes(kByteOrderMark));
        file.write(as_bytes(xml_file_text(xml)));
        // Nothing replaces the earlier bank until this point, so a write that fails halfway does
        // not damage it.
        file.commit();
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(fmt::format("{}\n{}--------error", failure.what(), bank_path(bank)));
    }
}

void JsonToXmlTool::getOption() try {
    const auto document = read_document(GlobalVariable::bankName);
    if (!document) return;
    auto letters = letters_by_question(*document, GlobalVariable::libName);
    for (auto& answer : QuestingPanel::selecteds) {
        // Questions without an answer are skipped. A question that the document lacks gets an
        // empty set of letters from operator[], and so is spelled kNothing.
        if (answer) answer->option = spell(*answer, letters[answer->qid]);
    }
} catch (const Error& failure) {
    // The score is still worth handing in.
    DebugLog::DebugLogInfo(fmt::format("the options' letters cannot be read: {}", failure.what()));
}

}  // namespace tamri
