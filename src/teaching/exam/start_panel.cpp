#include "teaching/exam/start_panel.hpp"

#include <numeric>

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "teaching/exam/bank_list.hpp"
#include "teaching/exam/error_store.hpp"
#include "teaching/exam/question_panel.hpp"

namespace tamri {
namespace {

constexpr int kUsualCount = 10, kAllQuestions = 10000;
constexpr int kFillerRows = 2;
constexpr float kMessageSeconds = 1.5f;
constexpr std::array<std::string_view, 3> kLevels = {"大专护理类题目", "本科临床类题目", "升学考研类题目"};

bool bank_is_a_class_bank() {
    return GlobalVariable::bankName.starts_with("classId");
}

std::optional<QuestionBank> current_bank() {
    return QuestionBank::load(BankScriControl::currentQaPath, GlobalVariable::bankName);
}

/// None if the store is damaged: that is no reason to refuse an exam.
std::vector<std::string> earlier_errors(int limit) try {
    return QaDao::instance->getTopErrorQaId(limit, GlobalVariable::bankName, GlobalVariable::libName);
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(fmt::format("earlier errors cannot be read: {}", failure.what()));
    return {};
}

void show_switch(ui::Panel& knob, bool on) {
    knob.node().set_local_position(on ? GlobalVariable::buttonPosition0 : GlobalVariable::buttonPosition1);
    knob.set_color(on ? colors::kWhite : GlobalVariable::colorOn);
}

}  // namespace

void StartPanel::on_enable() {
    GlobalVariable::questionCount = kUsualCount;
    if (inputField) inputField->set_text(std::to_string(kUsualCount));
    if (soundCube && timeCube) initSoundAndTimeButton();
}

// The libraries

void StartPanel::changeBankName(const Node& gm) {
    GlobalVariable::bankName = gm.name();
    changeBankName();
}

void StartPanel::changeBankName() {
    if (!initLibs()) return requestFailed({"题库无法打开", "This bank cannot be opened"});
    bankPanel->set_active(false);
    startPanel->set_active(true);
}

bool StartPanel::initLibs() {
    const auto bank = current_bank();
    inputFieldParent->set_active(!bank_is_a_class_bank());
    if (!bank) {
        DebugLog::DebugLogInfo("startPanel missing Xml");
        return false;
    }
    clear_rows();
    const auto libraries = bank->libraries();
    for (const auto& library : libraries) add_row(library).set_value(&library == &libraries.front());
    for (int i = 0; i < kFillerRows; ++i) placeholderObject(*parentTransForm);
    empty_hint->set_active(libraries.empty());
    OnToggleClick(libraries.empty() ? QuestionBank::Library() : libraries.front());
    return true;
}

ui::Toggle& StartPanel::add_row(const QuestionBank::Library& library) {
    Node& row = (GlobalVariable::is_homework() ? testPaperItem : originObject)(*parentTransForm);
    row.set_name(fmt::format("Library{}", row.sibling_index()));
    row.find_below("Text")->require<ui::Label>().set_text(library.name);
    if (Node* time = row.find_below("Time")) time->require<ui::Label>().set_text(library.window);
    auto& toggle = row.require<ui::Toggle>();
    toggle.set_group(tg);
    toggle.listen(toggle.clicked, [this, library] { OnToggleClick(library); });
    return toggle;
}

void StartPanel::OnToggleClick(const QuestionBank::Library& library) {
    GlobalVariable::libName = library.name;
    if (GlobalVariable::is_homework()) ScenceData::testPaperTimeInfo = library.window;
}

void StartPanel::clear_rows() {
    for (Node* row : parentTransForm->children()) {
        if (row->name() != "T1") row->destroy_now();
    }
}

// The settings

void StartPanel::maxQuesNumValue(int n) {
    GlobalVariable::questionCount = parse_int(maxQuesNum->options().at(n).text()).value_or(kAllQuestions);
    inputField->set_text(
        GlobalVariable::questionCount == kAllQuestions ? "" : std::to_string(GlobalVariable::questionCount));
}

void StartPanel::verifyInput(const std::string& text) {
    const auto count = parse_int(text);
    if (!count) return inputField->set_text("");
    if (*count > 0) GlobalVariable::questionCount = *count;
}

void StartPanel::initSoundAndTimeButton() {
    ScenceData::isOpenSound = ScenceData::isOpenTime = false;
    show_switch(*soundCube, false);
    show_switch(*timeCube, false);
}

void StartPanel::SoundButton() {
    ScenceData::isOpenSound = !ScenceData::isOpenSound;
    show_switch(*soundCube, ScenceData::isOpenSound);
}

void StartPanel::TimeButton() {
    ScenceData::isOpenTime = !ScenceData::isOpenTime;
    show_switch(*timeCube, ScenceData::isOpenTime);
}

// Starting

void StartPanel::show_wait_panel(ui::Phrase text) {
    waiting_.cancel();
    startWaitText->set_text(std::move(text));
    startWaitPanel->set_active(true);
}

void StartPanel::requestFailed(ui::Phrase mess) {
    show_wait_panel(std::move(mess));
    waiting_ = run([this]() -> Task<> {
        co_await real_seconds(kMessageSeconds);
        startWaitPanel->set_active(false);
    });
}

void StartPanel::StartChoose() {
    ScenceData::currentState = ScenceState::loadQuestion;
    show_wait_panel({"正在出题...", "Drawing questions..."});
    waiting_ = run([this]() -> Task<> {
        co_await next_frame();
        EnterExam();
    });
}

void StartPanel::EnterExam() {
    DebugLog::DebugLogInfo(fmt::format("initQuestions {}", GlobalVariable::questionCount));
    startWaitPanel->set_active(false);
    randomQuestion(GlobalVariable::questionCount);
    if (ScenceData::questions.empty()) {
        const ui::Phrase message{"未加载到问题！！！", "No questions were found"};
        DebugLog::DebugLogInfo(message.chinese);
        return requestFailed(message);
    }
    if (ScenceData::currentState != ScenceState::loadQuestion) return;
    auto& questions = node().require<QuestingPanel>();
    questions.questingPanel->set_active(true);
    startPanel->set_active(false);
    ScenceData::useTime = PublicTools::GetTimeStamp(true);
    questions.init();
}

void StartPanel::randomQuestion(int n) {
    ScenceData::questions.clear();
    const auto bank = current_bank();
    const std::string& library = GlobalVariable::libName;
    DebugLog::DebugLogInfo("------" + GlobalVariable::bankName);
    DebugLog::DebugLogInfo("------" + library);
    if (!bank) return;
    Question::LibId = bank->id_of(library);
    if (bank_is_a_class_bank()) {
        n = GlobalVariable::questionCount = bank->question_count(library);
        DebugLog::DebugLogInfo(fmt::format("=========总题数{}", n));
    }
    const int limit = static_cast<int>(GlobalVariable::errorReappear * static_cast<float>(n));
    ScenceData::questions = bank->draw(library, n, CurrentMaxGrade, earlier_errors(limit));
    DebugLog::DebugLogInfo("end RandomQuestion");
}

// Leaving

void StartPanel::ExitButton() {
    (GlobalVariable::is_from_class() ? backClassPanel : exitPanel)->set_active(true);
    frame_clock().scale = 1;
}

void StartPanel::ExitChoice(bool isConfirm) {
    frame_clock().scale = 1;
    exitPanel->set_active(false);
    if (!isConfirm) return;
    clear_rows();
    startPanel->set_active(false);
    if (!GlobalVariable::is_from_class()) return bankPanel->set_active(true);
    ScenceData::clear();
    DebugLog::DebugLogInfo("MyClass quit!");
    XT_AllButton::Instance->ExitProgram();
}

void StartPanel::backClass() {
    scenes().load("Scenes/MyClass");
}

// Levels and numbers

std::string_view StartPanel::getLevelText(int level) {
    return level >= 1 && level <= std::ssize(kLevels) ? kLevels[level - 1] : "";
}

int StartPanel::getLevelNumber(std::string_view text) {
    const auto* level = std::ranges::find(kLevels, text);
    return level == kLevels.end() ? 1 : static_cast<int>(level - kLevels.begin()) + 1;
}

std::vector<int> StartPanel::randowArray(int total, int n) {
    std::vector<int> numbers(std::max(total, 0));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::ranges::shuffle(numbers, random_engine());
    numbers.resize(std::clamp<int>(n, 0, std::ssize(numbers)));
    return numbers;
}

}  // namespace tamri
