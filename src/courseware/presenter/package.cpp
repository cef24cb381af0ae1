#include "courseware/presenter/package.hpp"

#include <filesystem>

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "courseware/pool.hpp"
#include "courseware/presenter/home_page.hpp"
#include "courseware/stage.hpp"
#include "data/files.hpp"
#include "data/xml_file.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/scenes.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using Home = PPTHomePageController;

/// The start-up goes on even after a failure, which the lesson scene then finds.
Task<> unpack_for(ManageModel* loader, std::string package) {
    const auto report = [loader](float share) { loader->ManagerModelUnzipCall(share); };
    try {
        co_await Tamri_DirFiles::UnZipAsync(package, Home::TempFilePath, report, true);
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(failure.what());
        Tamri_DirFiles::ClearFolder(Home::TempFilePath);
        report(1);
    }
}

std::string page_document(int page, const std::string& tag = "") {
    return page_file(page, fmt::format("control_{}{}.xml", page, tag));
}

/// The timed player needs the times of the steps, and of a medium's steps what they do, but not how they came about.
void clearXml(pugi::xml_node page) {
    for (pugi::xml_node step : elements_named(page, "Animation")) {
        for (const char* name : {"type", "waittime", "shapeId"}) step.remove_attribute(name);
        const std::string_view owner = step.parent().parent().name();
        if (owner == "Video" || owner == "Audio") continue;
        for (const char* name : {"playfrom", "call"}) step.remove_attribute(name);
    }
}

}  // namespace

std::string new_folder_name() {
    return replace_all(new_guid(), "-", "");
}

void unpack_at_start(const std::string& package) {
    Home::TempFilePath = Home::getTempPath();
    Home::currentFilePath = package;
    PPTResourcePool::isSkipUnzip = true;
    DebugLog::DebugLogInfo("PPTHomePageController.TempFilePath " + Home::TempFilePath);
    ManageModel::Instance->run(unpack_for(ManageModel::Instance, package));
}

std::string claim_unpacked_lesson() {
    const std::string unpacked = Tamri_DirFiles::GetFirstDirInDir(Home::TempFilePath);
    if (unpacked.empty()) throw Error("{} holds no lesson", Home::currentFilePath);
    const std::string folder = Home::TempFilePath + new_folder_name();
    fs::rename(Home::TempFilePath + unpacked, folder);
    return folder;
}

void play_unpacked_lesson() {
    if (presenting() || !std::exchange(PPTResourcePool::isSkipUnzip, false)) return;
    guarded("opening the lesson package", [] {
        PPTGlobal::PPTPath = claim_unpacked_lesson();
        scenes().load("LumeoPlayer");
    });
}

void WriteResult(int page, float totalTime) {
    Node& elements = *PPTResourcePool::slideObjs.at(page);
    elements.broadcast("DoSort");
    SlideDoc lesson = PPTResourcePool::slideDoc;
    lesson.slides = {*PPTResourcePool::slides.at(page)};
    lesson.slides[0].totalTime = totalTime;
    lesson.slides[0].anis.clear();

    const pugi::xml_document document = parse_xml(lesson_xml(lesson));
    const pugi::xml_node slide = first_element(document, "Slide");
    elements.broadcast("QuicklyComeIntoBowl", slide);
    clearXml(slide);

    if (fs::exists(page_document(page))) {
        fs::rename(page_document(page), page_document(page, PublicTools::getTime("_yyyy_MM_dd_HH_mm_ss")));
    }
    write_file(page_document(page), xml_file_text(document));
}

SlideDoc merge_recorded_pages() {
    SlideDoc lesson = PPTResourcePool::slideDoc;
    for (Slide& slide : lesson.slides) {
        const std::string path = page_document(slide.pageNum);
        if (!fs::exists(path)) continue;
        try {
            slide = parse_lesson(read_text_file(path)).slides.at(0);
        } catch (const std::exception&) {
            DebugLog::DebugLogInfo("格式转换失败" + path);
        }
    }
    return lesson;
}

}  // namespace tamri
