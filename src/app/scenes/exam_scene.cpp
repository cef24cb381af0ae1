// The exam scene, with its list of banks and its start page.
#include "app/scenes/exam_scene.hpp"

#include "app/scenes/model_scene.hpp"
#include "app/scenes/scenes.hpp"
#include "core/global_state.hpp"
#include "engine/scene/scenes.hpp"
#include "teaching/exam/bank_list.hpp"
#include "teaching/exam/error_store.hpp"
#include "teaching/exam/exam_state.hpp"
#include "teaching/exam/start_panel.hpp"

namespace tamri {
namespace {

using namespace ui::theme;
using ui::Align;
namespace anchor = ui::anchor;

// A knob of 64 in a track 80 high leaves 8 units above and below it when centred.
constexpr Vec2 kSwitchSize{196, 80};
constexpr float kKnobSize = 64;

Node& bank_row(Node& list) {
    return add_entry(list, "Bank", {"library_books"}, {}, {"BankName", "tips"});
}

// Needs BankScriControl and StartPanel on the exam node already, and fills fields of both.
void build_bank_page(Node& canvas, Node& exam) {
    auto& banks = exam.require<BankScriControl>();
    // The kind is tested first, so `app` is read just for an exam. An exam with an empty name gets
    // the general heading.
    const bool named = PublicClass::kind_is("exam") && !PublicClass::app->struct_name.empty();
    const ui::Window page =
        ui::page(canvas, "BankPanel", named ? PublicClass::app->struct_name : ui::Phrase{"题库", "Question banks"},
                 [&] { banks.ExitButton(); });
    ui::label(page.body, "BankPrompt", {"选择一个题库开始练习", "Choose a bank to practise"}, kNoteStyle).pad(kGap);
    banks.empty_hint = add_hint(page.body, "NoBanks", "inbox", {"这里还没有题库", "There are no banks here"});
    banks.parentTransForm = add_list(page.body, "Banks");
    banks.originObject = bank_row;
    // StartPanel holds the root of this page too, so it can switch between the banks and its own
    // page.
    exam.require<StartPanel>().bankPanel = page.root;
}

/// A radio button whose caption has room for a second line under it.
ui::Widget<> library_row(Node& list) {
    // The group is kept on the list, so rows of the same list share it and choosing one clears the
    // others. A list without a group gets one with its first row.
    const auto row = ui::toggle(list, "Library", {}, &list.get_or_add<ui::ToggleGroup>()).pad(kMargin);
    // The toggle brings its own node named "Text". It is renamed and hidden so that a search of
    // the row for "Text" finds the new label below and not this one.
    Node& caption = *row.node().find("Text");
    const auto texts = ui::column(row, "Texts").gap(0).grow();
    caption.set_name("Caption");
    caption.set_active(false);
    ui::label(texts, "Text", {}, {.rich = false});
    return texts;
}

// Gives StartPanel the list, its toggle group and three row factories; the rows themselves are
// made later.
void add_library_list(Node& parent, StartPanel& start) {
    Node& list = ui::scroll_view(parent, "Libraries").grow()->content();
    const auto heading = ui::column(list, "T1").pad(kGap);
    ui::label(heading, "LibraryPrompt", {"选择试卷", "Choose a paper"}, kNoteStyle);
    start.empty_hint =
        add_hint(heading, "NoLibraries", "inbox", {"这个题库里还没有题目", "This bank has no questions"});
    start.parentTransForm = list;
    start.tg = list.add<ui::ToggleGroup>();
    // library_row gives the inner column of texts, but StartPanel needs the whole row, which is
    // the parent of that column.
    start.originObject = [](Node& rows) -> Node& { return *library_row(rows).node().parent(); };
    start.testPaperItem = [](Node& rows) -> Node& {
        Node& texts = library_row(rows);
        // The second line goes into the same column, under the name of the paper.
        ui::label(texts, "Time", {}, kNoteStyle);
        return *texts.parent();
    };
    start.placeholderObject = [](Node& rows) -> Node& { return ui::row(rows, "Filler").height(kTightGap); };
}

/// Gives its knob.
ui::Panel& add_switch(Node& parent, const std::string& name, ui::Face face, ui::Action flip, const bool& state) {
    const auto row = ui::list_row(parent, name, std::move(face), std::move(flip));
    const auto track = ui::tile(row, name + "Track").size(kSwitchSize.x, kSwitchSize.y);
    track->dress({.surface = kPage, .radius = ui::Panel::kRound});
    track.node().require<ui::Panel>().set_style({.radius = ui::Panel::kRound});
    // The track lets presses through, so that they reach the row, which holds the action.
    track.box().set_takes_input(false);
    show_state(*track, [&state] { return state; });
    return *ui::panel(track, "Knob", colors::kWhite, ui::Panel::kRound).size(kKnobSize, kKnobSize);
}

// The question count can be typed or chosen from a list, and both ways report to StartPanel, where
// the latest one counts.
void add_settings(Node& parent, StartPanel& start) {
    constexpr float kCountWidth = 140, kChoiceWidth = 196;
    const auto card = ui::card(parent, "Settings").pad(kMargin);
    const auto count = ui::row(card, "Count").pad({.left = kMargin});
    ui::icon(count, "CountIcon", "format_list_numbered", kTitleSize);
    ui::label(count, "CountCaption", {"题目数量", "Questions"}, {.max_lines = 1, .shrink = true}).grow();
    start.inputFieldParent = count;
    start.inputField = ui::field(count, "CountInput", {"输入", "Type"}).width(kCountWidth);
    // Four characters leave room for counts up to 9999.
    start.inputField->max_length = 4;
    start.listen(start.inputField->changed, [&](const std::string& text) { start.verifyInput(text); });
    start.maxQuesNum = ui::dropdown(count, "CountChoice", {"5", "10", "20", "50", "Max"}).width(kChoiceWidth);
    // Selects "10". This comes before the listener is connected, so building the page does not
    // call maxQuesNumValue.
    start.maxQuesNum->set_index(1);
    // The listener gets the position in the list and not the number shown: choosing "20" passes 2.
    // Changing the list of choices therefore changes what maxQuesNumValue must understand.
    start.listen(start.maxQuesNum->changed, [&](int index) { start.maxQuesNumValue(index); });
    // Otherwise the choice that it already shows could not replace a typed number.
    start.listen(start.maxQuesNum->clicked, [&] { start.maxQuesNumValue(start.maxQuesNum->index()); });

    start.soundCube = add_switch(
        card, "SoundButton", {"volume_up", {"答题音效", "Sounds"}}, [&] { start.SoundButton(); },
        ScenceData::isOpenSound);
    start.timeCube = add_switch(
        card, "TimeButton", {"timer", {"每题限时", "Time limit"}}, [&] { start.TimeButton(); }, ScenceData::isOpenTime);
    ui::text_button(
        card, "StartButton", {"play_arrow", {"开始答题", "Start"}}, [&] { start.StartChoose(); }, ui::Emphasis::Primary)
        .height(kIconButtonSize.y);
}

void build_start_page(Node& canvas, StartPanel& start) {
    const bool homework = GlobalVariable::is_homework();
    // Homework is tested first, so its title wins even if the practice also comes from a class.
    const ui::Phrase title = homework                          ? ui::Phrase{"班级作业", "Homework"}
                             : GlobalVariable::is_from_class() ? ui::Phrase{"错题练习", "Wrong-question practice"}
                                                               : ui::Phrase{"练习设置", "Set up your practice"};
    const ui::Window page = ui::page(canvas, "StartPanel", title, [&] { start.ExitButton(); });
    // The page is hidden until a bank has been chosen.
    start.startPanel = page.root.hidden();
    const Halves halves = add_halves(page.body, "Start", Halves::Taller::First);
    add_library_list(halves.first, start);
    add_settings(halves.second, start);
}

void build_dialogs(Node& canvas, Node& exam) {
    auto& start = exam.require<StartPanel>();
    auto& banks = exam.require<BankScriControl>();
    // ExitChoice serves both answers: false keeps the user on the start page and true goes back to
    // the banks.
    start.exitPanel = add_confirmation(
        canvas, "ExitPanel",
        {{"返回", "Back"}, {"要返回题库列表吗？", "Go back to the list of banks?"}, {"返回", "Go back"}},
        [&] { start.ExitChoice(false); }, [&] { start.ExitChoice(true); });
    start.backClassPanel = add_confirmation(
        canvas, "BackClassPanel",
        {{"返回", "Back"}, {"要返回我的班级吗？", "Go back to your classes?"}, {"返回", "Go back"}},
        [&] { start.backClassPanel->set_active(false); }, [&] { start.backClass(); });

    // A cover over the whole canvas with a card in its middle. The message starts empty and
    // belongs to StartPanel, which has to set it when it shows the cover.
    const auto wait = ui::group(canvas, "StartWaitPanel").surface(kScrim, 0).hidden();
    start.startWaitPanel = wait;
    start.startWaitText = ui::label(ui::card(wait, "Card").at(anchor::kCentre).max_size(900, 400), "StartWaitText", {},
                                    {.align = Align::Centre});

    banks.quitAppPanel = add_confirmation(
        canvas, "QuitPanel",
        {{"退出", "Leave"}, {"确定要退出答题吗？", "Do you want to leave the practice?"}, {"退出", "Leave"}},
        [&] { banks.ExitChoice(false); }, [&] { banks.ExitChoice(true); });
}

// The controllers go on the node before the pages, since the page builders look them up with
// `require`. The question page must also precede the results page, because it adds the
// QuestingPanel that the latter needs. The bank page is the one page not hidden when built, so it
// is what the user sees first.
void build_exam_scene() {
    const ModelView view = build_model_view();
    Node& exam = make_node("Exam");
    exam.add<QaDao>();
    exam.add<BankScriControl>();
    auto& start = exam.add<StartPanel>();

    Node& canvas = ui::canvas("MainUICanvas");
    build_question_page(canvas, exam, view.camera);
    build_results_page(canvas, exam);
    build_bank_page(canvas, exam);
    build_start_page(canvas, start);
    build_dialogs(canvas, exam);
}

}  // namespace

Halves add_halves(Node& parent, const std::string& name, Halves::Taller taller) {
    const auto whole = ui::column(parent, name).gap(kMargin).grow();
    const Halves halves{whole, ui::column(whole, name + "First"), ui::column(whole, name + "Second")};
    // The widgets are captured by value because the callback outlives this function and runs again
    // when the screen changes shape.
    ui::on_screen_shape(whole, [halves, taller](bool landscape) {
        using enum ui::Arrangement::Kind;
        halves.whole.arrange([&](ui::Arrangement& a) { a.kind = landscape ? Row : Column; });
        // Side by side, both halves have a width of zero and grow, so they come out equal. One
        // above the other, they fit their content and just the one named by `taller` grows: with
        // First, the first half gets the spare height and the second keeps its own.
        halves.first.width(landscape ? 0 : ui::kFit).grow(landscape || taller == Halves::Taller::First);
        halves.second.width(landscape ? 0 : ui::kFit).grow(landscape || taller == Halves::Taller::Second);
    });
    return halves;
}

// Registers the builder under this name and builds nothing yet. Code that opens the scene has to
// use the same spelling.
void define_exam_scene() {
    scenes().define("totalScence", build_exam_scene);
}

}  // namespace tamri
