/*
 * Turns one "Question" element of a bank into a record, and writes a record back as an element.
 * The constructor reads its texts through child_text, then gathers the right answers before the
 * wrong ones, because the list of options starts as a copy of the right ones. Vectors, colours and
 * structure lists that cannot be parsed are logged and give way to a default, or to no list at
 * all. Judging compares the text of an option, so shuffling the options does not affect it.
 */
#include "teaching/exam/question.hpp"

#include <unordered_set>

#include "core/debug_log.hpp"
#include "core/json.hpp"
#include "data/xml.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

const PerRun kLibrary{Question::LibId};

/// In the order of QuestionType.
constexpr std::array<std::string_view, 5> kTypeNames = {"text", "movie", "picture", "model", "thumbtack"};

// Only a missing child gives `otherwise`; one that is there but empty goes through inner_text, so
// the two cases stay apart.
std::string child_text(pugi::xml_node parent, const char* name, std::string_view otherwise = Question::kAbsent) {
    const pugi::xml_node child = parent.child(name);
    return child ? inner_text(child) : std::string(otherwise);
}

/// The texts of the children `prefix`1, `prefix`2 and so on, up to the first that is missing.
std::vector<std::string> numbered_texts(pugi::xml_node parent, std::string_view prefix) {
    std::vector<std::string> texts;
    // The size of the list supplies the next number. With right1, right2 and right4, the loop ends
    // at the missing right3 and right4 is not read.
    while (const pugi::xml_node child = parent.child(fmt::format("{}{}", prefix, texts.size() + 1).c_str())) {
        texts.push_back(inner_text(child));
    }
    return texts;
}

// All or nothing: "1,2" read as a Vec3 fails at the third number and gives the whole of
// `otherwise`, not a half-filled vector. Parts beyond the length are ignored, so "(1,2,3,4)" gives
// 1, 2, 3.
template <class Vector>
Vector read_numbers(std::string_view data, Vector otherwise) {
    // pugixml gives "" for a missing attribute, so an empty text is an ordinary case and is not
    // logged.
    if (data.empty()) return otherwise;
    const auto parts = split(replace_all(replace_all(data, "(", ""), ")", ""), ',');
    Vector numbers;
    for (int i = 0; i < Vector::length(); ++i) {
        const auto number = i < std::ssize(parts) ? parse_float(parts[i]) : std::nullopt;
        if (!number) {
            DebugLog::DebugLogInfo(fmt::format("\"{}\" is not {} numbers", data, Vector::length()));
            return otherwise;
        }
        numbers[i] = *number;
    }
    return numbers;
}

struct StoredStructures {
    std::vector<std::string> keys;
    std::vector<bool> values;
};
BOOST_DESCRIBE_STRUCT(StoredStructures, (), (keys, values))

std::optional<Question::Structures> read_structures(const std::string& json) try {
    const auto stored = from_json_text<StoredStructures>(json);
    Question::Structures structures;
    // The views point into `stored.keys`, which must not change while this set is in use.
    std::unordered_set<std::string_view> seen;
    // keys[i] belongs to values[i], and the shorter list sets the end: three keys with two values
    // give two structures. Of a repeated key, the first value counts.
    for (std::size_t i = 0; i < std::min(stored.keys.size(), stored.values.size()); ++i) {
        if (seen.insert(stored.keys[i]).second) {
            structures.emplace_back(stored.keys[i], stored.values[i]);
        } else {
            DebugLog::DebugLogInfo("highLightName repeats " + stored.keys[i]);
        }
    }
    return structures;
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(fmt::format("highLightName cannot be read: {}", failure.what()));
    return std::nullopt;
}

}  // namespace

Question::cameraParameter::cameraParameter(pugi::xml_node root)
    : minDistance(parse_float(root.attribute("cameraMinDis").value()).value_or(0)),
      maxDistance(parse_float(root.attribute("cameraMaxDis").value()).value_or(0)),
      boxRotation(convertToV3(root.attribute("boxRotation").value())),
      localPos(convertToV3(root.attribute("localPos").value())),
      highLightColor(convertToColor(root.attribute("highLightColor").value())) {}

Vec3 Question::cameraParameter::convertToV3(std::string_view data) {
    return read_numbers(data, Vec3(0));
}

Color Question::cameraParameter::convertToColor(std::string_view data) {
    return read_numbers(data, colors::kWhite);
}

Question::Question(pugi::xml_node xe)
    : qid(xe.attribute("qid").value()),
      q(child_text(xe, "q")),
      modelName(child_text(xe, "modelName")),
      url(child_text(xe, "url")),
      grade(child_text(xe, "grade", "1")),
      questionType(getType(child_text(xe, "questionType"))) {
    // These attributes sit on the modelName element. Without it, modelTipPic, abName and nounNo
    // stay empty and highLightName is not looked at.
    if (modelName != kAbsent) {
        const pugi::xml_node model = xe.child("modelName");
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): kAbsent is a literal, so it ends in a null
        modelTipPic = model.attribute("modelTipPic").as_string(kAbsent.data());
        abName = model.attribute("assetbundle").value();
        nounNo = model.attribute("nounNo").value();
        if (const auto json = child_text(xe, "highLightName"); json != kAbsent) selectModelDic = read_structures(json);
    }
    if (const pugi::xml_node camera = xe.child("cameraParameter")) cp.emplace(camera);

    for (std::string& text : numbered_texts(xe, "right")) addRightAnswer(std::move(text));
    for (const pugi::xml_node right : elements_named(xe, "right")) addRightAnswer(trim(inner_text(right)));
    if (rightAnswers.empty()) DebugLog::DebugLogInfo("问题" + qid + "无正确答案");
    // The copy has to stand between the two groups: addRightAnswer fills only `rightAnswers`, so a
    // right answer added after this line would be judged right but not offered. Two right and
    // three wrong texts make five options.
    answers = rightAnswers;
    for (const pugi::xml_node error : elements_named(xe, "error")) addAnswer(trim(inner_text(error)));
    for (std::string& text : numbered_texts(xe, "a")) addAnswer(std::move(text));
}

void Question::append_to(pugi::xml_node library) const {
    pugi::xml_node element = library.append_child("Question");
    element.append_attribute("qid") = qid.c_str();
    // A text of "null" is not empty, so it is written as that word and counts as absent again when
    // it is read back.
    const auto write = [&](const char* name, const std::string& text) {
        if (!text.empty()) element.append_child(name).text() = text.c_str();
    };
    // The constructor does not fill `erroranswers`, so the caller has to do so before writing.
    for (const std::string& option : erroranswers) write("error", option);
    write("q", q);
    for (const std::string& option : rightAnswers) write("right", option);
    write("abName", abName);
    write("modelName", modelName);
    write("url", url);
    write("modelTipPic", modelTipPic);
    write("grade", grade);
    write("questionType", std::string(kTypeNames[static_cast<int>(questionType)]));
}

Question::QuestionType Question::getType(std::string_view tmp) {
    // The position in the table is the value of the enum: "picture" is at 2, which is
    // QuestionType::picture. A name that is not in the table, such as the "null" of a missing
    // child, becomes text.
    const auto* name = std::ranges::find(kTypeNames, tmp);
    return name == kTypeNames.end() ? QuestionType::text : static_cast<QuestionType>(name - kTypeNames.begin());
}

void Question::addRightAnswer(std::string s) {
    if (s != kAbsent) rightAnswers.push_back(std::move(s));
}

void Question::addAnswer(std::string s) {
    if (s != kAbsent) answers.push_back(std::move(s));
}

const std::vector<std::string>& Question::getRadomAnswer() {
    // The reference returned is to the member itself, so a later call also reorders what an
    // earlier caller still refers to.
    std::ranges::shuffle(answers, random_engine());
    return answers;
}

bool Question::is_right(std::string_view option) const {
    return std::ranges::find(rightAnswers, option) != rightAnswers.end();
}

}  // namespace tamri
