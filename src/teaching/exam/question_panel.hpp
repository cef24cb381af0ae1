#pragma once

#include "engine/base/error.hpp"
#include "engine/media/sound.hpp"
#include "engine/ui/controls.hpp"
#include "teaching/exam/exam_state.hpp"

namespace tamri {

/// Shows the drawn questions one at a time, takes and judges the learner's choice, and keeps the time and the score.
///
/// Its other sides are in question_options.cpp, question_media.cpp and results_list.cpp.
class QuestingPanel : public Component {
public:
    /// The widgets of one option. Both buttons are named by its index.
    struct MyButton {
        Handle<ui::Button> oneButton;
        Handle<ui::Button> oneImage;  ///< shows its letter
        Handle<ui::Label> text;
    };
    using OptionPrefab = std::function<MyButton(Node& parent)>;

    /// For each question of the exam; empty for one that has not been shown yet.
    static inline std::vector<std::optional<Selected>> selecteds;
    /// Holds the model manager of the last model question.
    static inline Handle<Node> SceneModelsObj;

    // Set by the scene.
    Handle<Node> questingPanel, endPanel;
    Handle<Node> QueBackPanel;    ///< asks whether to give the exam up
    Handle<Node> testEndPanel;    ///< asks whether to hand homework in
    Handle<Node> ClassHidePanel;  ///< covers the right answers of homework
    Handle<ui::Label> questionText, questionTextBig, questionTip, textScore, textQuestionIndex, textTimeDown;
    Handle<ui::Panel> imageTimeDown;
    Handle<ui::Button> nextButton, showAnswerButton, lastButton, resetButton, deleteButton;
    Handle<Node> rightImage, falseImage;
    Handle<ui::Field> input;
    Handle<Node> ModelButtonPanel;
    Handle<ui::ScrollView> scrollView;  ///< with the options of a text question
    Handle<Node> mediaView;             ///< with the picture, video or structures of any other, and `optionGrid`
    Handle<Node> optionGrid;
    OptionPrefab optionItems, initButton;  ///< for `scrollView` and for `optionGrid`
    Prefab imageList;                      ///< a row of the results: a label and an icon
    Handle<Node> imageListFather;
    Handle<SoundPlayer> audioSc;
    SoundClipPtr clipIsTrue, clipIsFalse;
    float totalTime = 15;      ///< seconds for a question
    float FrameLength = 0.5f;  ///< seconds for one phase of the flashing
    bool autoPos = true;       ///< whether a question's camera pose is applied

    int questionIndex = 0;

    /// Starts an exam with the drawn questions.
    void init();
    /// The question that is shown; null between exams, and while homework waits to be handed in.
    const Question* current() const;

    // Answering

    void SelectButton(int index);
    /// Gives the question up.
    void showAnswer();
    /// Gives it up, moves on, and has the service take it out of the wrong-question set.
    void deleteMethod();

    // Moving

    /// Judges what has been marked, or moves on.
    void NextButton();
    void lastQuestion();
    /// Steps towards the question whose id ends in that number.
    void skipQuestion(const std::string& text);
    void testEnterEnd();
    void testEnterEndCancle();

    // Giving the exam up

    void ResetButton();
    void cancelReset();
    void ConfirmReset();
    /// Clears the exam, and shows the start panel.
    void ResetFactor();

    /// Puts the structures and the camera back as the question has them.
    void resetHighLight();

    void start() override;
    void update() override;
    void on_destroy() override;

private:
    // question_panel.cpp
    /// The learner's answer to the question shown, which initQuestion made.
    Selected& record() {
        std::optional<Selected>& answer = selecteds.at(questionIndex);
        check_call(answer.has_value(), "the question shown has no answer yet");
        return *answer;
    }
    bool isMultipleChoice() const { return current()->is_multiple_choice(); }
    bool on_last_question() const { return questionIndex == ScenceData::questionTotal - 1; }
    void DisturbAnswer();
    void initQuestion();
    void changQueation(bool forward);
    void toggle_mark(int index);
    void ensureSelect(const std::vector<int>& marks);
    void judge_homework();
    void resultForButton(bool isTrue, std::vector<std::string> chosen);
    void show_next_caption();
    void show_score();
    void TimeControl();
    void show_time();
    Task<> deleteErrorQues(std::string qid);

    // question_options.cpp
    void initbutton(int n, bool text_question);
    void show_options(const std::vector<std::string>& options);
    void FontsizeAdjust(int index, const std::string& option);
    void setButtonColor(int index, Color color);

    // question_media.cpp
    void start_media();
    void stop_media();
    void ModelButtonPanelSwitch(bool shown);
    void loadModel();
    void put_models_away();
    void resetPos();
    void flashModels(const Question& q, bool lit);
    void advance_flash();
    void GameFrameTurn();

    // results_list.cpp
    void EnterEndPanel();
    void CreatList();
    void NextList(Node& longTemp, bool right);
    Node& add_result_row(const std::string& text, bool right);

    std::vector<MyButton> buttons;
    bool isSelect = false;  ///< the question has been judged
    float timeDown = 0;
    bool flash = true;
    float AccumilatedTime = 0;
};

}  // namespace tamri
