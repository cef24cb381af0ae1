// QuestingPanel: the end of an exam, and the list of its right answers.
#include <algorithm>

#include "core/public_tools.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "teaching/exam/question_panel.hpp"
#include "teaching/exam/results_panel.hpp"

namespace tamri {
namespace {

bool earns_marks(const std::optional<Selected>& answer) {
    return answer && answer->isSelected && answer->isRight;
}

}  // namespace

void QuestingPanel::EnterEndPanel() {
    // One division: a sum of rounded shares can fall short of full marks, or of a pass.
    const auto right = std::ranges::count_if(selecteds, earns_marks);
    ScenceData::score = GlobalVariable::score * static_cast<float>(right) / static_cast<float>(selecteds.size());
    for (questionIndex = 0; questionIndex < std::ssize(selecteds); ++questionIndex) CreatList();

    frame_clock().scale = 1;
    ClassHidePanel->set_active(GlobalVariable::is_homework());
    stop_media();
    put_models_away();
    initbutton(0, false);
    questingPanel->set_active(false);
    endPanel->set_active(true);
    ScenceData::currentState = ScenceState::summary;
    ScenceData::useTime = PublicTools::GetTimeStamp(true) - ScenceData::useTime;
    node().require<EndPanel>().EndShow();
}

void QuestingPanel::CreatList() {
    const std::string text = fmt::format("{}.\t{}", questionIndex, join(current()->rightAnswers, "\t"));
    const bool right = earns_marks(selecteds[questionIndex]);
    NextList(add_result_row(text, right), right);
}

/// Moves the end of a long row, with its mark, to a second one.
void QuestingPanel::NextList(Node& longTemp, bool right) {
    constexpr std::size_t kLength = ScenceData::imageListTextCharNum;
    auto& label = longTemp.child(0).require<ui::Label>();
    const std::u32string text = to_code_points(label.text());
    if (text.size() < kLength) return;
    label.set_text(to_utf8(text.substr(0, kLength)));
    longTemp.child(1).require<ui::Icon>().set_color(colors::kClear);
    add_result_row(to_utf8(text.substr(kLength)), right);
}

Node& QuestingPanel::add_result_row(const std::string& text, bool right) {
    Node& row = imageList(*imageListFather);
    row.set_name(fmt::format("ImageList_{}_{}", ScenceData::listIndex++, questionIndex));
    auto& label = row.child(0).require<ui::Label>();
    auto& mark = row.child(1).require<ui::Icon>();
    label.set_text(text);
    mark.set_icon(right ? "check" : "close");
    const Color color = right ? ScenceData::listIsTrue : ScenceData::listIsFalse;
    label.set_color(color);
    mark.set_color(color);
    return row;
}

}  // namespace tamri
