#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <chrono>

#include "engine/ui/controls.hpp"

namespace tamri {

/// The page after an exam: the time used, and the score on a ring that fills up. It hands homework in.
class EndPanel : public Component {
public:
    /// A wrong answer.
    struct Option {
        std::string id;      ///< of the question
        std::string option;  ///< the letters that were chosen
    };
    /// What the exam service is told of a piece of homework.
    struct submitScore {
        std::string no;
        std::string uuid;  ///< the member; empty if the host has named none
        std::string testpaperId;
        std::string studentId;
        std::string classesId;
        float testpaperStudentScore = 0;
        std::vector<Option> data;
    };

    /// How much of the ring full marks fill.
    static constexpr float fillPointOver = 0.788f;
    /// Where `textMove` starts, from the ring's centre.
    static constexpr Vec3 initTextPos{-200, -225, 0};

    // Set by the scene.
    Handle<ui::Panel> imageScore;
    Handle<ui::Label> textScore, textTotalTime, textRate, textBestScore;
    Handle<ui::Label> textMove;                  ///< travels along the ring
    Handle<ui::Label> hand_in_note;              ///< tells what became of homework
    Handle<Node> backPanel_2;                    ///< asks whether to leave
    std::array<Handle<Node>, 4> judgeWordArray;  ///< from worst to best; one is shown

    void EndShow();
    void Back();
    void BackConfirm();
    void BackCancel();
    /// Starts a new exam from the same library.
    void Again();

    /// With whole components from 0 to 255.
    static Color randomColor();

    void fixed_update() override;

private:
    void hand_in();
    /// Hands in the score, and tells what became of it unless a later hand-in has begun meanwhile.
    Task<> GetOption(int turn);
    void show_fill(float fill);
    void reset_ring();

    std::optional<float> totalFillAmount;  ///< the fill to which the ring is on its way
    int hand_ins_ = 0;                     ///< begun since the page was made
};

BOOST_DESCRIBE_STRUCT(EndPanel::Option, (), (id, option))
BOOST_DESCRIBE_STRUCT(EndPanel::submitScore, (),
                      (no, uuid, testpaperId, studentId, classesId, testpaperStudentScore, data))

/// Whether `moment` lies in a window such as "2025-03-01 08:00:00 ~ 2025-03-08 20:00", in local time. False if either
/// side is not a date.
bool is_within_window(std::string_view window, std::chrono::system_clock::time_point moment);

}  // namespace tamri
