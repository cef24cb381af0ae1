#include "data/old_package/old_package.hpp"

#include "core/debug_log.hpp"
#include "core/public_tools.hpp"
#include "data/old_package/document_database.hpp"
#include "data/safe_path.hpp"
#include "data/xml.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

constexpr const char* kPlainPage = "PPTTamri";
constexpr std::pair<std::string_view, const char*> kPageTypes[] = {
    {"Animation3D", "PPTAnimation"}, {"Animation2D", "PPTAnimation2D"}, {"Bookmark", "PPTBookmark"}};

std::string scene_mode(DocumentDatabase& database, const std::string& id) {
    const auto document = parse_xml(as_text(database.read(id + ".xml")));
    return first_element(document, "scene").attribute("mode").value();
}

}  // namespace

std::string TamriOldLitdbTools::loadKeyDat(const std::string& record_file_path) try {
    return PublicTools::Base64Helper::Base64Decode(read_text_file(record_file_path));
} catch (const std::exception& failure) {
    DebugLog::DebugLogInfo(failure.what());
    return "";
}

std::string TamriOldLitdbTools::readLiteDbNoInfo(const std::string& url, const std::string& id) try {
    DocumentDatabase database(url);
    if (database.has_collection(id + ".xml")) return kPlainPage;
    const std::string mode = scene_mode(database, id);
    DebugLog::DebugLogInfo("开始读取XML内容");
    for (const auto& [known_mode, page_type] : kPageTypes) {
        if (mode == known_mode) return page_type;
    }
    return kPlainPage;
} catch (const std::exception& failure) {
    DebugLog::DebugLogInfo(failure.what());
    return kPlainPage;
}

void TamriOldLitdbTools::get2d(const std::string& datPath, const std::string& key, const std::string& id,
                               const std::string& outpath) {
    DocumentDatabase database(datPath);
    if (database.find(id + ".xml") && scene_mode(database, id) == "Animation2D") LoadVideo(datPath, key, id, outpath);
}

void TamriOldLitdbTools::LoadVideo(const std::string& url, const std::string& password, const std::string& sceneName,
                                   const std::string& outpath) {
    write_file(path_inside(outpath, sceneName + ".mp4"), read_split_file(url, password, sceneName + ".assetbundle"));
}

std::string TamriOldLitdbTools::companion_of(const std::string& url) {
    std::filesystem::path path = replace_all(url, "\\", "/");
    return path.replace_filename("tamri" + path.filename().string());
}

Bytes TamriOldLitdbTools::read_split_file(const std::string& url, const std::string& password, const std::string& id,
                                          const std::function<void()>& between) {
    Bytes whole = DocumentDatabase(companion_of(url), password).read(id);
    if (between) between();
    const Bytes rest = DocumentDatabase(replace_all(url, "\\", "/")).read(id);
    whole.insert(whole.end(), rest.begin(), rest.end());
    return whole;
}

}  // namespace tamri
