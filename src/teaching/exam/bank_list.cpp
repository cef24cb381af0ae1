/*
 * Settles which folder and bank the exam scene uses, and offers the banks as rows. The practice
 * state decides at the start: an entry from the class room uses the data folder and the names
 * built by class_bank, and any other looks for the current content's folder and reads its index.
 * Both ways set currentQaPath and GlobalVariable::bankName. A click on a row passes the clicked
 * node to StartPanel, which must be on the same node as this component. The quit dialog stops the
 * scene's time while it is open.
 */
#include "teaching/exam/bank_list.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_components.hpp"
#include "data/files.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "frame/dispatcher.hpp"
#include "teaching/exam/exam_state.hpp"
#include "teaching/exam/start_panel.hpp"

namespace tamri {
namespace {

const PerRun kBanks{BankScriControl::currentQaPath, BankScriControl::selectClassId, BankScriControl::classInfo};

/// `name` as its file spells it: the index is found in any letter case, so it has to be opened in any.
std::string name_in_folder(const std::string& folder, const std::string& name) {
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the name is returned as it came.
    std::error_code no_folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, no_folder)) {
        const std::string file = entry.path().filename();
        // For the name "unit1" and the file "Unit1.XML" this returns "Unit1". Cutting at the
        // name's length removes the extension in whatever case it is written.
        if (to_lower(file) == to_lower(name) + ".xml") return file.substr(0, name.size());
    }
    return name;
}

}  // namespace

std::string BankScriControl::class_bank(std::string_view class_id, std::string_view suffix) {
    return fmt::format("classId_{}{}_QAXML", class_id, suffix);
}

void BankScriControl::start() {
    if (GlobalVariable::is_from_class()) return open_class_bank();
    find_content_folder();
    list_content_banks();
}

void BankScriControl::update() {
    if (input().key_pressed(Key::Home) || input().key_pressed(Key::Escape)) ExitButton();
}

void BankScriControl::on_destroy() {
    GlobalVariable::practiceState = PracticeState::normal;
    selectClassId.clear();
    // The host may end the scene while a dialog has stopped the time.
    frame_clock().scale = 1;
}

void BankScriControl::find_content_folder() {
    const App app = PublicClass::app ? *PublicClass::app : App();
    DebugLog::DebugLogInfo("BanckScript: " + to_json_text(app));
    // First the content's own folder, named by id and version. The search below then narrows it to
    // the place of the index file.
    currentQaPath = AppOpera::QA_path + app.app_id + "_" + app.app_version;
    if (Tamri_DirFiles::if_exit_directory(currentQaPath)) {
        currentQaPath = Tamri_DirFiles::findFileInPath(currentQaPath, app.struct_code + ".xml", true);
    } else {
        node().require<StartPanel>().requestFailed(
            {"资源获取失败，请返回重试！", "The content is missing. Please go back and retry."});
    }
    // Set even if the folder is missing. list_content_banks then finds no index, logs that and
    // adds no rows.
    GlobalVariable::bankName = app.struct_code;
    DebugLog::DebugLogInfo(currentQaPath + " " + GlobalVariable::bankName);
}

void BankScriControl::list_content_banks() {
    const auto index = load_bank_file(currentQaPath, name_in_folder(currentQaPath, GlobalVariable::bankName));
    if (!index) return DebugLog::DebugLogInfo("BankScriControl missing Xml");
    for (const BankEntry& bank : read_bank_index(*index)) add_row(bank);
}

void BankScriControl::open_class_bank() {
    const bool homework = GlobalVariable::is_homework();
    DebugLog::DebugLogInfo(fmt::format("GlobalVariable.practiceState :{}", homework ? "classes" : "errors"));
    currentQaPath = PublicClass::filePath;
    // A wrong-question set belongs to the one selected class, so in that state the list is empty
    // and no rows are added.
    for (const ClassInfo& joined : homework ? classInfo : std::vector<ClassInfo>()) {
        const std::string bank = class_bank(std::to_string(joined.id)), path = currentQaPath + bank + ".xml";
        DebugLog::DebugLogInfo("initClassInfo:" + path);
        // Classes for which no bank has been made yet get no row.
        if (std::filesystem::exists(path)) add_row({joined.name, "代课老师：" + joined.teaName, bank});
    }
    // With class 7 selected, this is "classId_7_QAXML" for homework and "classId_7_Error_QAXML"
    // for the wrong-question set. It has to be set before changeBankName, which is not told the
    // name.
    GlobalVariable::bankName = class_bank(selectClassId, homework ? "" : "_Error");
    DebugLog::DebugLogInfo(GlobalVariable::bankName);
    node().require<StartPanel>().changeBankName();
}

void BankScriControl::add_row(const BankEntry& bank) {
    Node& row = originObject(*parentTransForm);
    row.find_below("BankName")->require<ui::Label>().set_text(bank.bankName);
    row.find_below("tips")->require<ui::Label>().set_text(bank.tips);
    for (ui::Button* button : row.all_in_tree<ui::Button>()) {
        // The handler receives only the clicked node, so the file name travels as the node's name.
        // Each button in the row gets it, the inner one included, and a click on either picks the
        // same bank.
        button->node().set_name(bank.fileName);
        listen(button->node().add<UIEventListener>().OnClick,
               [this](Node& clicked) { node().require<StartPanel>().changeBankName(clicked); });
    }
    empty_hint->set_active(false);
}

void BankScriControl::ExitButton() {
    frame_clock().scale = 0;
    quitAppPanel->set_active(true);
}

void BankScriControl::ExitChoice(bool isConfirm) {
    // Time runs again whichever way the learner decides.
    frame_clock().scale = 1;
    quitAppPanel->set_active(false);
    if (!isConfirm) return;
    // The kept nodes and archives are held in statics, which the end of the scene does not empty.
    ScenceData::clear();
    DebugLog::DebugLogInfo("BankScriControl quit!");
    XT_AllButton::Instance->Quit(true);
}

}  // namespace tamri
