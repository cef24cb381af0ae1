#pragma once

#include <boost/describe.hpp>

#include "engine/ui/controls.hpp"

namespace tamri {

class SplitMode;

/// The quiz of the model viewer: it names a structure and the learner picks it. The host asks for each next question.
class TestMode : public Component {
public:
    /// One question.
    struct modelTInfo {
        std::string name;  ///< of the structure's node
        std::string chName;
        std::string enName;
        bool operator==(const modelTInfo&) const = default;
    };

    static inline Handle<TestMode> instance;
    /// The structure that was picked last, or "".
    static inline std::string curClickModelName;

    /// The open content's questions, as a JSON array; empty if it has no quiz (quiz_lists.cpp).
    static std::string_view question_list();

    Handle<ui::Label> text_Qid, text_ExamTitle, text_precent;
    Handle<Node> testButton;  ///< hidden until the scene offers the quiz
    Handle<Node> TestModeUI, Button_Ok, panel_Accuracy, panel_WrongDetails;
    Handle<Node> HideAnimUI, LeftButtons, Button_search;  ///< hidden while the quiz runs
    Handle<Node> errorContent;
    Prefab error_row;  ///< a label
    Handle<ui::Button> resetBtn, splitImage;
    Handle<SplitMode> splitMode;

    bool isTestMode = false;
    modelTInfo currentTestModel;

    void EnterTestMode();
    void GenerateTest();
    void ShowOKBtn(const std::string& curClickModel);
    void ClickOkBtn();
    /// Shows the accuracy; if that or the wrong list is shown already, or nothing was answered, ends the quiz.
    void BackTest();
    void ShowWrongDetails();
    void HideAccuracyPanel();

    void awake() override;
    void update() override;

private:
    void JudgeAnswer(const std::string& clickModelName);
    void HideDialog();
    void ShutSplitAndEduMode();
    void let_go_of_pick();
    void show_quiz_controls(bool shown);

    std::vector<modelTInfo> testModelList;   ///< not yet asked
    std::vector<modelTInfo> errorModelList;  ///< one for each wrong answer of the last quiz
    int examQid = 1;                         ///< the number of the next question
    int answeredQid = 0;
};
BOOST_DESCRIBE_STRUCT(TestMode::modelTInfo, (), (name, chName, enName))

}  // namespace tamri
