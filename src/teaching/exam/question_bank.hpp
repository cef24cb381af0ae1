#pragma once

#include <memory>

#include "teaching/exam/question.hpp"

namespace pugi {
class xml_document;
}

namespace tamri {

/// The document `name` + ".xml" of `folder`, which ends in a separator. Null, and a log line, if it is missing or
/// malformed, or if the name leads out of the folder.
std::shared_ptr<pugi::xml_document> load_bank_file(const std::string& folder, const std::string& name);

/// One bank of a content's index.
struct BankEntry {
    std::string bankName;
    std::string tips;
    std::string fileName;  ///< without ".xml"
};
std::vector<BankEntry> read_bank_index(const pugi::xml_document& index);

/// A document of libraries, or test papers, each a list of questions. Only those that are drawn are read.
class QuestionBank {
public:
    struct Library {
        std::string name;
        std::string window;  ///< of a class paper: "start ~ close"; empty unless it has both
    };

    explicit QuestionBank(std::shared_ptr<pugi::xml_document> document) : document_(std::move(document)) {}
    /// Nothing where load_bank_file gives null.
    static std::optional<QuestionBank> load(const std::string& folder, const std::string& name);

    /// Those that have questions, in document order.
    std::vector<Library> libraries() const;

    // A name stands for every library that has exactly that name.

    std::string id_of(std::string_view library) const;
    int question_count(std::string_view library) const;
    /// At most `count` questions of a grade up to `max_grade`: those with the ids `first`, then others at random.
    std::vector<Question> draw(std::string_view library, int count, float max_grade,
                               const std::vector<std::string>& first) const;

private:
    std::vector<pugi::xml_node> libraries_named(std::string_view name) const;
    std::vector<pugi::xml_node> questions_of(std::string_view library) const;

    std::shared_ptr<pugi::xml_document> document_;
};

}  // namespace tamri
