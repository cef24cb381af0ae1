#pragma once

#include "core/json.hpp"

namespace tamri {

/// Bridges the exam service's homework documents and the exam's banks, both of which lie in the data folder.
struct JsonToXmlTool {
    /// The suffix of a wrong-question set's files. Those of homework have none.
    static constexpr std::string_view kWrongSet = "_Error";
    /// The attribute of a wrong-question set's bank that names the student whose it is.
    static constexpr const char* kStudent = "student";

    struct jsonQuestionModel {
        std::optional<std::string> option_a, option_b, option_c, option_d, option_e;
        std::string id;
        std::string subject;
        std::optional<std::string> correct;  ///< the letters of the right options, in either case

        /// The options that it has, each with its capital letter.
        std::vector<std::pair<char, std::string>> lettered_options() const;
        /// Throws Error without `correct`.
        void getList(std::vector<std::string>& errorList, std::vector<std::string>& rightList) const;
    };
    /// A paper.
    struct jsonLibModel {
        std::vector<jsonQuestionModel> SubjectData;
        std::optional<std::string> startTime = "", closeTime = "";
        std::optional<std::string> testpaperName;
        std::string testpaperId;
        std::string score = "100";  ///< full marks
    };
    /// A whole document.
    struct jsonTextModel {
        std::vector<jsonLibModel> data;
    };

    /// The paths of a class bank, and of the document from which it is made.
    static std::string bank_path(std::string_view bank);
    static std::string document_path(std::string_view bank);
    /// Whether the bank was made for another student than the one registered. One made before banks named their
    /// student is taken for theirs.
    static bool is_anothers(std::string_view bank);

    /// Makes a class's bank from its stored document, if that has a paper. Throws Error if it cannot be understood.
    /// After any failure the earlier bank is still there.
    static void JsonToXml(int classId, const std::string& className, std::string_view isError);
    /// Gives each answer of the current exam the service's letters for what was chosen.
    static void getOption();
};
BOOST_DESCRIBE_STRUCT(JsonToXmlTool::jsonQuestionModel, (),
                      (option_a, option_b, option_c, option_d, option_e, id, subject, correct))
BOOST_DESCRIBE_STRUCT(JsonToXmlTool::jsonLibModel, (),
                      (SubjectData, startTime, closeTime, testpaperName, testpaperId, score))
BOOST_DESCRIBE_STRUCT(JsonToXmlTool::jsonTextModel, (), (data))

}  // namespace tamri
