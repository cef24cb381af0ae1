// QuestingPanel: the buttons of a question's options.
#include "engine/base/text.hpp"
#include "teaching/exam/question_panel.hpp"

namespace tamri {
namespace {

/// A text that gets wider than the first is set smaller at once, and one that ends wider than the second at its end.
constexpr float kWidestLine = 390, kWidestWhole = 380;
/// How many more characters the line takes once it has become too wide.
constexpr std::size_t kOverrun = 2;
constexpr float kIndent = 37, kIndentOfLongText = 10;

/// "A" to "Z", and then numbers.
std::string option_letter(int index) {
    constexpr int kLetters = 26;
    return index < kLetters ? std::string(1, static_cast<char>('A' + index)) : std::to_string(index + 1);
}

bool is_in_word(char32_t character) {
    return character > U' ' && character < 0x80;
}

}  // namespace

void QuestingPanel::initbutton(int n, bool text_question) {
    buttons.clear();
    scrollView->content().destroy_children_now();
    optionGrid->destroy_children_now();
    scrollView->set_offset(0);
    scrollView->node().set_active(text_question);
    mediaView->set_active(!text_question);
    for (int i = 0; i < n; ++i) {
        const MyButton option = text_question ? optionItems(scrollView->content()) : initButton(*optionGrid);
        option.oneImage->set_caption(option_letter(i));
        for (ui::Button* button : {option.oneButton, option.oneImage}) {
            button->node().set_name(std::to_string(i));
            button->listen(button->clicked, [this, i] { SelectButton(i); });
        }
        buttons.push_back(option);
        setButtonColor(i, ScenceData::initColor);
    }
}

void QuestingPanel::show_options(const std::vector<std::string>& options) {
    for (int i = 0; i < std::ssize(options); ++i) FontsizeAdjust(i, options[i]);
}

/// Only what is shown gets a line break: the option itself is what is judged.
void QuestingPanel::FontsizeAdjust(int index, const std::string& option) {
    ui::Label& label = *buttons[index].text;
    const auto set_size = [&](float size) {
        ui::TextStyle style = label.style();
        style.size = size;
        label.set_style(style);
    };
    std::u32string text = to_code_points(option);
    const auto width_of_first = [&](std::size_t count) {
        label.set_text(to_utf8(text.substr(0, count)));
        return label.natural_width();
    };

    set_size(ScenceData::fontSize);
    std::size_t too_wide = 1;
    while (too_wide < text.size() && width_of_first(too_wide) <= kWidestLine) ++too_wide;
    const bool wrapped = too_wide < text.size();
    if (width_of_first(text.size()) > kWidestWhole) set_size(ScenceData::shrinkedFontsize);
    const bool is_long = wrapped || label.natural_width() > kWidestWhole;

    std::size_t line_end = too_wide + kOverrun;
    while (line_end < text.size() && is_in_word(text[line_end - 1]) && is_in_word(text[line_end])) ++line_end;
    if (wrapped && line_end < text.size()) text.replace(line_end, text[line_end] == U' ', U"\n");
    label.set_text(to_utf8(text));
    ui::Box::of(label.node()).set_arrangement({.padding = {.left = is_long ? kIndentOfLongText : kIndent}});
}

void QuestingPanel::setButtonColor(int index, Color color) {
    constexpr float kLetterShade = 0.72f;
    buttons.at(index).oneButton->set_tint(color);
    buttons.at(index).oneImage->set_tint(Color(Vec3(color) * kLetterShade, 1));
}

}  // namespace tamri
