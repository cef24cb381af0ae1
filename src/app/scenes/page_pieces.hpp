#pragma once

#include <array>

#include "engine/media/sound.hpp"
#include "engine/ui/kit.hpp"

// What the scenes of lessons, exams and classes have in common.
namespace tamri {

/// A quiet line that explains something.
inline constexpr ui::TextStyle kNoteStyle{.size = ui::theme::kSmallSize, .color = ui::theme::kMutedText, .rich = false};

struct Confirmation {
    ui::Phrase title;
    ui::Phrase question;
    ui::Phrase yes;
    ui::Phrase no{"取消", "Cancel"};
    ui::Emphasis emphasis = ui::Emphasis::Primary;  ///< of `yes`
};
/// A hidden dialog with the label `name` + "Question" and the buttons `name` + "Cancel" and `name` + "Confirm".
Node& add_confirmation(Node& canvas, const std::string& name, const Confirmation& texts, ui::Action cancel,
                       ui::Action confirm);

/// An icon over a muted line of text, for a place that has nothing to show.
ui::Widget<> add_hint(Node& parent, std::string name, std::string icon, ui::Phrase text);

/// A list that scrolls in the room that is left. Gives the parent of its rows.
Node& add_list(Node& parent, const std::string& name);
/// A large row with a badge, a heading and a note, of which the last two are labels of the given names.
ui::Widget<ui::Button> add_entry(Node& list, const std::string& name, const ui::Face& face, ui::Phrase note,
                                 std::array<std::string, 2> labels, const ui::Action& action = {});

SoundClipPtr right_answer_sound();
SoundClipPtr wrong_answer_sound();

}  // namespace tamri
