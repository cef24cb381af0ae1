#pragma once

#include "courseware/elements/element.hpp"
#include "engine/media/sound.hpp"
#include "engine/ui/controls.hpp"

namespace tamri {

/// Asks a question at its appear time. The lesson pauses; a right answer lets it go on by itself.
class VqaController : public BaseController {
public:
    /// Of an answer's row.
    static constexpr Color initColor = rgb(0x68D5F0), selectColor = rgb(0x5BECF2);
    static constexpr Color rightColor = rgb(0x37E346), errorColor = rgb(0xEE3535);

    VqaElement* currentVqa = nullptr;
    Handle<Node> basePanel;
    Handle<ui::Label> questionText;
    /// Makes a row: a control with the children "AnswerText", "optionText", "backImg" and "Mark".
    Prefab answer;
    Handle<Node> ensurePanel;  ///< confirms a choice of several answers
    SoundClipPtr clipIsTrue, clipIsFalse;

    void selectAnswer(std::size_t row);
    void showResult();
    /// Hides the question and drops its rows.
    void endQa();
    /// Hides it and puts it back on its page.
    void closeVqa();

    void InitCompent(int page) override;
    void Init() override;
    void Do(float slideTime) override;
    void Pause() override {}
    void Begin() override {}
    void GoDie(float slideTime) override;
    void DoAnimation(const PPTAnimation& ani) override;
    void QuicklyComeIntoBowl(const pugi::xml_node& page) override { write_times(page, "Qas/Qa", *currentVqa); }
    bool receive(std::string_view message, const std::any& argument) override;

private:
    struct Row {
        Handle<Node> node;
        bool right = false;
        bool chosen = false;

        void paint(Color color, const char* mark) const;
    };

    void initVqa();
    /// Lays the question over its place on the page, with room for its rows.
    void place();
    /// On an upright screen the page is a band across the middle, and the question's share of it would leave its
    /// answers too small to read or tap. There it is at least as large as designed, in the units of its layer (as on
    /// the same screen turned on its side), grows from its centre, and keeps to the screen.
    void keep_designed_size(const ElementBaseClass& geometry);
    /// Reads the question of the page's file `fileName` into `currentVqa`; null if there is none.
    Vqa* loadVqa(const std::string& fileName);
    void add_row(const Answer& option);
    void show();
    bool isSingleAnswer() const;

    std::vector<Row> answers;
    Handle<Node> slide;
    Handle<SoundPlayer> audioSc;
    TaskHandle going_on_;
    bool asked_ = false;  ///< on this visit to the page
    bool isEnd = false;   ///< judged or closed: it takes no more taps
};

}  // namespace tamri
