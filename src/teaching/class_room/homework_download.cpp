// Fetching each class's homework and wrong-question set.
#include "core/debug_log.hpp"
#include "data/files.hpp"
#include "data/network.hpp"
#include "engine/base/text.hpp"
#include "frame/dispatcher.hpp"
#include "teaching/class_room/homework_bank.hpp"
#include "teaching/exam/bank_list.hpp"

namespace tamri {
namespace {

constexpr std::string_view kNothingFound = "查询失败";

// Stores the document first, because JsonToXml reads it back from the disk. If either step throws,
// the document is deleted, so that none is left that could not be made into a bank.
void store(int class_id, const std::string& class_name, std::string_view suffix, std::string_view body) {
    const std::string path =
        JsonToXmlTool::document_path(BankScriControl::class_bank(std::to_string(class_id), suffix));
    DebugLog::DebugLogInfo(path);
    try {
        write_file(path, json_text(parse_json(body), JsonLayout::Indented));
        JsonToXmlTool::JsonToXml(class_id, class_name, suffix);
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(fmt::format("{}\n{}--------error", failure.what(), class_id));
        Tamri_DirFiles::DelFile(path);
    }
}

Task<> download_class(int class_id, std::string class_name) {
    const std::string id = std::to_string(class_id);
    const auto papers = co_await WebServicesBase::ask(servelets::studentTestpaperTitle, {{"classesId", id}});
    DebugLog::DebugLogInfo("getAllBankJson:" + JsonToXmlTool::document_path(BankScriControl::class_bank(id)));
    // Without homework the wrong-question set is not asked for either, and the files of both stay
    // as they are.
    if (!papers || contains(*papers, kNothingFound)) co_return;
    store(class_id, class_name, "", *papers);

    const auto wrong = co_await WebServicesBase::ask(
        servelets::selectStudentWrongTitlteNo, {{"uuid", AppOpera::myClass ? AppOpera::myClass->quvoMemberId : ""},
                                                {"classesId", id},
                                                {"studentId", Enrolment::sin.id},
                                                {"no", Enrolment::sin.no}});
    if (!wrong) co_return;
    // Only a body that mentions an option is stored as a set. Any other answer means that the
    // student has no wrong questions now, so the earlier set is deleted below. A request without
    // an answer has already returned above, and keeps that set.
    if (contains(*wrong, "option") && !contains(*wrong, kNothingFound)) {
        co_return store(class_id, class_name, JsonToXmlTool::kWrongSet, *wrong);
    }
    const std::string bank = BankScriControl::class_bank(id, JsonToXmlTool::kWrongSet);
    Tamri_DirFiles::DelFile(JsonToXmlTool::document_path(bank));
    Tamri_DirFiles::DelFile(JsonToXmlTool::bank_path(bank));
}

}  // namespace

Task<> WebServicesBase::getAllBankJson() {
    if (!Tamri_Network::get_network_is_acitve()) {
        DebugLog::DebugLogInfo("网络不可用！");
        co_return co_await next_frame();
    }
    // Copies, as the class list may be rebuilt meanwhile.
    const std::vector<int> ids = addedClassId;
    // Since this is a copy, names[id] may add an empty name for a class that has none without
    // changing the shared dictionary.
    std::map<int, std::string> names = classnameDic;
    // Each download is awaited before the next begins, so the classes are fetched one at a time.
    for (const int id : ids) co_await download_class(id, names[id]);
}

}  // namespace tamri
