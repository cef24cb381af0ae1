/*
 * Builds the small pieces that several pages share: a hidden confirmation dialog, a hint, a
 * scrolling list with its large rows, and two answer sounds. The builders add nodes under the
 * parent they are given and return the one the caller goes on with, so add_list gives the node
 * that add_entry takes. The sounds are computed from pitches, not loaded, and a new clip is made
 * at each call.
 */
#include "app/scenes/page_pieces.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using ui::Align;

constexpr ui::TextStyle kHeading{.size = kTitleSize, .bold = true, .rich = false};
constexpr float kBadgeSize = 120;

/// Notes of these pitches, one after the other, each dying away like a bell.
SoundClipPtr chime(std::initializer_list<float> pitches) {
    constexpr float kNoteLength = 0.16f, kAttack = 0.005f, kDecay = 22, kLoudness = 9000;
    Samples sound;
    for (const float pitch : pitches) {
        for (int i = 0; i < kNoteLength * sound.rate; ++i) {
            const float time = static_cast<float>(i) / sound.rate;
            // A rise over the first 5 ms avoids a click at the start. By the end of the note, at
            // 0.16 s, the decay has left about 3 percent, so the next note can begin without a
            // jump. The peak of 9000 is well inside 16 bits.
            const float strength = kLoudness * std::min(time / kAttack, 1.f) * std::exp(-kDecay * time);
            sound.values.push_back(static_cast<std::int16_t>(strength * std::sin(glm::two_pi<float>() * pitch * time)));
        }
    }
    return make_sound(sound);
}

}  // namespace

Node& add_confirmation(Node& canvas, const std::string& name, const Confirmation& texts, ui::Action cancel,
                       ui::Action confirm) {
    const ui::Window dialog = ui::dialog(canvas, name, texts.title);
    ui::label(dialog.body, name + "Question", texts.question);
    ui::text_button(dialog.actions, name + "Cancel", {.caption = texts.no}, std::move(cancel));
    ui::text_button(dialog.actions, name + "Confirm", {.caption = texts.yes}, std::move(confirm), texts.emphasis);
    return dialog.root.hidden();
}

ui::Widget<> add_hint(Node& parent, std::string name, std::string icon, ui::Phrase text) {
    const auto hint = ui::column(parent, std::move(name)).pad(2 * kPadding).align(Align::Centre, Align::Stretch);
    ui::icon(hint, "HintIcon", std::move(icon), kBadgeSize, kMutedText);
    ui::label(hint, "HintText", std::move(text), {.color = kMutedText, .align = Align::Centre});
    return hint;
}

Node& add_list(Node& parent, const std::string& name) {
    return ui::widget(ui::scroll_view(parent, name).grow()->content()).gap(kGap);
}

ui::Widget<ui::Button> add_entry(Node& list, const std::string& name, const ui::Face& face, ui::Phrase note,
                                 std::array<std::string, 2> labels, const ui::Action& action) {
    const auto row = ui::list_row(list, name, {}, action).pad(kPadding).gap(kPadding);
    // The row brings a text of its own, which is switched off because the heading and the note
    // take its place.
    row.node().find("Text")->set_active(false);
    // The badge is itself a button and takes the presses on it, so it needs the row's action too.
    ui::icon_button(row, "Badge", {face.icon}, action).size(kBadgeSize, kBadgeSize)->set_tint(kSelected);
    const auto texts = ui::column(row, "Texts").gap(kTightGap).grow();
    ui::label(texts, labels[0], face.caption, kHeading);
    ui::label(texts, labels[1], std::move(note), kNoteStyle);
    ui::icon(row, "Arrow", "chevron_right", kIconSize, kMutedText);
    return row;
}

SoundClipPtr right_answer_sound() {
    return chime({659, 831, 988});
}

SoundClipPtr wrong_answer_sound() {
    return chime({247, 185});
}

}  // namespace tamri
