#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/scene/handle.hpp"
#include "teaching/exam/question.hpp"

// What the panels of the exam scene share, and the class room hands to them. It lasts for the whole run.
namespace tamri {

class Archive;
class Node;

/// Where the questions come from: a lesson, a class's homework, a content's banks, or a class's wrong-question set.
enum class PracticeState { lumeo, classes, normal, errors };
enum class ScenceState { prepare, loadQuestion, exam, summary, end, stop, rePrepare };

/// What is being practised, and the rules of an exam.
struct GlobalVariable {
    static inline PracticeState practiceState = PracticeState::normal;
    static inline int questionCount = 10;
    static inline std::string bankName = "bankName";
    static inline std::string libName;

    static constexpr float score = 100;           ///< full marks
    static constexpr float errorReappear = 0.3f;  ///< the share of an exam that earlier errors may fill

    // A switch's colour when it is off, and its knob's place when it is on and off.
    static constexpr Color colorOn = rgb(0x61879C);
    static constexpr Vec3 buttonPosition0{58, 0, 0}, buttonPosition1{-58, 0, 0};

    /// The picture that stands in for a missing one.
    static std::string missingPicPath();

    /// Homework gives no verdicts, and lets the learner go back.
    static bool is_homework() { return practiceState == PracticeState::classes; }
    static bool is_from_class() { return is_homework() || practiceState == PracticeState::errors; }
};

/// The exam that is being taken.
struct ScenceData {
    static inline ScenceState currentState = ScenceState::prepare;
    static inline std::string testPaperTimeInfo;    ///< a class paper's window: "start ~ close"
    static inline std::vector<Question> questions;  ///< in the order of the exam
    static inline int questionTotal = 0;
    static inline float score = 0;
    static inline int listIndex = 0;  ///< counts the rows of the results
    /// When the exam began, in seconds from 1970; once it is over, how many it took.
    static inline std::int64_t useTime = 0;
    static inline bool isOpenSound = false;
    static inline bool isOpenTime = false;

    // An option that is not chosen, is chosen or right, and is chosen and wrong; and the rows of the results.
    static constexpr Color initColor = rgb(0x61879C), buttonIsTrue = rgb(0x2BC0BD), buttonIsFalse = rgb(0xF2515C);
    static constexpr Color listIsTrue = rgb(0x4FBADA), listIsFalse = rgb(0xEC737F);
    static constexpr float fontSize = 45, shrinkedFontsize = 33;
    static constexpr std::size_t imageListTextCharNum = 24;

    /// Nodes and archives that are kept between questions, until `clear`.
    static inline std::map<std::string, Handle<Node>> models;
    static inline std::map<std::string, std::shared_ptr<Archive>> absDic;
    static void clear();

    /// Makes the folder of a file.
    static void mkdir(const std::string& filepath);
    /// The path of an archive in the data folder.
    static std::string getFilePath(const std::string& fileName);
};

/// How the learner answered one question.
struct Selected {
    static constexpr const char* kNothing = "Z";

    std::vector<std::string> randomAnswers;  ///< the options in the order shown
    std::vector<int> selectIndexsList;       ///< the marked ones, in the order of marking
    int questionIndex = 0;
    bool isRight = false;
    /// The texts of the options that were judged.
    std::vector<std::string> chosen;
    /// The same joined by "-", or kNothing. An option may itself hold a "-", so this is only for reading.
    std::string selectContent = kNothing;
    std::string option;  ///< the service's letters for them, once a score is handed in
    std::string qid;
    bool isSelected = false;  ///< the learner has moved on from it
};

}  // namespace tamri
