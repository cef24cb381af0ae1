#pragma once

#include "engine/ui/controls.hpp"
#include "teaching/exam/question_bank.hpp"

namespace tamri {

/// The page before an exam: the bank's libraries, how many questions, the switches; and the drawing of the questions.
class StartPanel : public Component {
public:
    // Set by the scene.
    Handle<ui::Panel> soundCube, timeCube;  ///< the knobs of the switches
    Handle<Node> startPanel, bankPanel;
    Handle<Node> exitPanel, backClassPanel;  ///< ask whether to leave a content's bank, or a class's
    Handle<Node> startWaitPanel;
    Handle<ui::Label> startWaitText;
    Handle<ui::ToggleGroup> tg;
    Handle<Node> parentTransForm;  ///< holds the libraries' rows, after a heading "T1"
    Prefab originObject;           ///< a toggle with the label "Text"
    Prefab testPaperItem;          ///< the same with the label "Time"
    Prefab placeholderObject;
    Handle<Node> empty_hint;  ///< shown for a bank without libraries
    Handle<ui::Dropdown> maxQuesNum;
    Handle<ui::Field> inputField;
    Handle<Node> inputFieldParent;

    float CurrentMaxGrade = 100;

    /// Opens the bank after which the node is named.
    void changeBankName(const Node& gm);
    /// Opens the current bank, if it can be read.
    void changeBankName();

    void maxQuesNumValue(int n);
    void verifyInput(const std::string& text);
    void SoundButton();
    void TimeButton();

    /// Starts an exam in the next frame.
    void StartChoose();
    /// Draws the exam's questions, with earlier errors first. A class's bank gives all that it has.
    void randomQuestion(int n);
    /// Covers the scene with a message for a moment.
    void requestFailed(ui::Phrase mess);

    void ExitButton();
    void ExitChoice(bool isConfirm);
    void backClass();

    /// The name of a level from 1 to 3; "" for another.
    static std::string_view getLevelText(int level);
    /// 1 for a text that names no level.
    static int getLevelNumber(std::string_view text);
    /// The first `n` of the numbers from 1 to `total` in random order.
    static std::vector<int> randowArray(int total, int n);
    static std::vector<int> randowArray(int total) { return randowArray(total, total); }

    void on_enable() override;

private:
    bool initLibs();
    ui::Toggle& add_row(const QuestionBank::Library& library);
    void OnToggleClick(const QuestionBank::Library& library);
    void clear_rows();
    void initSoundAndTimeButton();
    void show_wait_panel(ui::Phrase text);
    void EnterExam();

    TaskHandle waiting_;  ///< behind the wait panel
};

}  // namespace tamri
