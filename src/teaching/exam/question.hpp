#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"

namespace pugi {
class xml_node;
}

namespace tamri {

/// One question of a bank. Where a bank has no value for a text, that text reads "null".
struct Question {
    enum class QuestionType { text, movie, picture, model, thumbtack };

    /// How the structures of a model question are seen. What is missing or malformed reads as zero, or as white.
    struct cameraParameter {
        explicit cameraParameter(pugi::xml_node root);

        /// Numbers between commas, with or without parentheses around them.
        static Vec3 convertToV3(std::string_view data);
        static Color convertToColor(std::string_view data);

        float minDistance = 0;
        float maxDistance = 0;
        Vec3 boxRotation{0};  ///< Euler angles of the pivot
        Vec3 localPos{0};     ///< the pan, and the distance
        Color highLightColor = colors::kWhite;
    };

    /// Structures in the bank's order, each with whether it flashes.
    using Structures = std::vector<std::pair<std::string, bool>>;

    static constexpr std::string_view kAbsent = "null";
    /// The id of the library from which the current exam was drawn.
    static inline std::string LibId;

    Question() = default;
    /// Reads a "Question" element. Nothing in it is an error.
    explicit Question(pugi::xml_node xe);
    /// Adds the record to a "library" element, with `erroranswers` as its wrong options. Empty texts are left out.
    void append_to(pugi::xml_node library) const;

    static QuestionType getType(std::string_view tmp);
    void addRightAnswer(std::string s);
    void addAnswer(std::string s);
    /// Shuffles the options in place; every order is equally likely.
    const std::vector<std::string>& getRadomAnswer();

    bool is_multiple_choice() const { return rightAnswers.size() > 1; }
    bool is_right(std::string_view option) const;

    std::string qid;
    std::vector<std::string> answers;       ///< every option
    std::vector<std::string> erroranswers;  ///< only of a record that is to be written
    std::string q;
    std::vector<std::string> rightAnswers;
    std::optional<Structures> selectModelDic;
    std::string nounNo;  ///< the content row with a model question's structures, if it has one
    std::string abName;
    std::string modelName;
    std::string url;  ///< of its picture or video: a web address, or a path in the data folder
    std::string modelTipPic;
    std::string grade = "1";
    QuestionType questionType = QuestionType::text;
    std::optional<cameraParameter> cp;
};

}  // namespace tamri
