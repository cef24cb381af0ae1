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

/// Beside a lesson's folder, named as the folder is with this after it.
constexpr std::string_view kUnexportedNote = ".unexported";

std::vector<fs::path> entries_of(const fs::path& folder) {
    return {fs::directory_iterator(folder), fs::directory_iterator()};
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

std::string claim_unpacked_lesson(const std::string& package) {
    const std::string unpacked = Tamri_DirFiles::GetFirstDirInDir(Home::TempFilePath);
    if (unpacked.empty()) throw Error("{} holds no lesson", package);
    std::string name = fs::path(package).stem().string();
    if (name.empty() || name == "." || name == "..") name = new_folder_name();
    if (name != unpacked) fs::rename(Home::TempFilePath + unpacked, Home::TempFilePath + name);
    return Home::TempFilePath + name;
}

void play_unpacked_lesson() {
    if (presenting() || !std::exchange(PPTResourcePool::isSkipUnzip, false)) return;
    guarded("opening the lesson package", [] {
        PPTGlobal::PPTPath = claim_unpacked_lesson(Home::currentFilePath);
        scenes().load("LumeoPlayer");
    });
}

void note_unexported_saves(bool pending) {
    const std::string note = fs::path(PPTGlobal::PPTPath).parent_path().string().append(kUnexportedNote);
    if (pending) {
        write_file(note, "");
    } else {
        fs::remove(note);
    }
}

std::vector<std::string> keep_unexported_lessons(const std::string& base, const std::string& kept) {
    std::vector<std::string> held;
    for (const fs::path& unpacked : entries_of(base)) {
        const bool all_kept = guarded("keeping the lessons of " + unpacked.string(), [&] {
            if (!fs::is_directory(unpacked)) return;
            for (const fs::path& note : entries_of(unpacked)) {
                fs::path lesson = note;
                if (note.extension() != kUnexportedNote || !fs::is_directory(lesson.replace_extension())) continue;
                fs::create_directories(kept);
                const fs::path aside =
                    fs::path(kept) / (lesson.filename().string() + PublicTools::getTime("_yyyy_MM_dd_HH_mm_ss"));
                keep_aside(lesson.string(), aside.string());
                fs::remove(note);
                DebugLog::DebugLogInfo("saved pages that were not exported are kept in " + aside.string());
            }
        });
        if (!all_kept) held.push_back(unpacked.filename().string());
    }
    return held;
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
        keep_aside(page_document(page), page_document(page, PublicTools::getTime("_yyyy_MM_dd_HH_mm_ss")));
    }
    write_file(page_document(page), xml_file_text(document));
}

std::string merge_recorded_pages() {
    pugi::xml_document lesson = read_xml_file(PPTGlobal::PPTPath + kCourseDocument);
    pugi::xml_node root = lesson.document_element();
    for (pugi::xml_node slide = root.child("Slide"); slide;) {
        const pugi::xml_node next = slide.next_sibling("Slide");
        const std::string path = page_document(slide.attribute("pageNum").as_int());
        if (fs::exists(path)) {
            try {
                const std::string text = read_text_file(path);
                parse_lesson(text).slides.at(0);
                root.insert_copy_after(first_element(parse_xml(text), "Slide"), slide);
                root.remove_child(slide);
            } catch (const std::exception&) {
                DebugLog::DebugLogInfo("格式转换失败" + path);
            }
        }
        slide = next;
    }
    return xml_file_text(lesson);
}

}  // namespace tamri
