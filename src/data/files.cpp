#include "data/files.hpp"

#include <algorithm>
#include <filesystem>

#include "core/debug_log.hpp"
#include "data/http.hpp"
#include "data/xml.hpp"
#include "data/zip.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

/// Sorted, so that every file system gives the same answers.
std::vector<fs::directory_entry> list(const std::string& folder) {
    std::error_code failure;
    std::vector<fs::directory_entry> entries(fs::directory_iterator(folder, failure), {});
    if (failure) throw Error("Cannot list {}: {}", folder, failure.message());
    std::ranges::sort(entries);
    return entries;
}

std::string name_of(const fs::directory_entry& entry) {
    return entry.path().filename();
}

std::size_t last_separator(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash != path.npos ? slash : path.rfind('\\');
}

/// The bytes at a path, a web address, a "file://" address, or a "jar:file://PACKAGE!/ENTRY" address.
Bytes load_source(std::string source, const std::stop_token& stop) {
    if (is_web_address(source)) {
        const HttpResponse response = fetch_blocking(WebRequest::get(source), stop);
        if (!response.ok()) throw Error(response.Error);
        return {response.Data.begin(), response.Data.end()};
    }
    const auto strip = [&](std::string_view prefix) {
        const bool present = source.starts_with(prefix);
        if (present) source.erase(0, prefix.size());
        return present;
    };
    const bool packaged = strip("jar:");
    strip("file://");
    const auto split_at = source.find("!/");
    if (!packaged || split_at == source.npos) return read_file(source);

    const fs::path package = source.substr(0, split_at);
    const std::string entry = source.substr(split_at + 2);
    return fs::is_directory(package) ? read_file(package / entry) : read_zip_entry(package, entry);
}

}  // namespace

std::string Tamri_DirFiles::get_file_name_from_full_path(std::string_view path) {
    const auto separator = last_separator(path);
    return std::string(separator == path.npos ? path : path.substr(separator + 1));
}

std::string Tamri_DirFiles::get_dir_from_full_path(std::string_view path) {
    const auto separator = last_separator(path);
    return std::string(separator == path.npos ? path : path.substr(0, separator + 1));
}

std::string Tamri_DirFiles::get_name_suffix(std::string_view full_name) {
    const auto dot = full_name.rfind('.');
    return std::string(dot == full_name.npos ? full_name : full_name.substr(dot + 1));
}

std::string Tamri_DirFiles::remove_name_suffix(std::string_view full_name) {
    return std::string(full_name.substr(0, full_name.rfind('.')));
}

bool Tamri_DirFiles::if_exit_directory(const std::string& dir) {
    std::error_code ignored;
    return fs::is_directory(dir, ignored);
}

void Tamri_DirFiles::CreateDir(const std::string& dir) {
    std::error_code failure;
    fs::create_directories(dir, failure);
    if (failure) DebugLog::DebugLogInfo(fmt::format("Cannot create {}: {}", dir, failure.message()));
}

void Tamri_DirFiles::DelFile(const std::string& file_path) {
    std::error_code ignored;
    if (!if_exit_directory(file_path)) fs::remove(file_path, ignored);
}

void Tamri_DirFiles::DelectDir(const std::string& srcPath) {
    for (const auto& entry : list(srcPath)) {
        if (entry.is_directory()) fs::remove_all(entry);
    }
}

void Tamri_DirFiles::DelectDirFiles(const std::string& srcPath, const std::vector<std::string>& filterDirNames) {
    for (const auto& entry : list(srcPath)) {
        if (entry.is_directory()) {
            DebugLog::DebugLogInfo(name_of(entry));
            if (std::ranges::count(filterDirNames, name_of(entry)) > 0) continue;
        }
        fs::remove_all(entry);
    }
}

void Tamri_DirFiles::DeleteFolder(const std::string& filePath) {
    if (!if_exit_directory(filePath)) throw Error("Cannot delete {}: there is no such folder", filePath);
    fs::remove_all(filePath);
}

void Tamri_DirFiles::ClearFolder(const std::string& filePath) try {
    for (const auto& entry : list(filePath)) fs::remove_all(entry);
} catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): what cannot be deleted stays
}

void Tamri_DirFiles::ClearFileWithSuffix(const std::string& filePath, std::string_view suffix) try {
    for (const auto& entry : list(filePath)) {
        if (entry.path().extension() == "." + trim(suffix)) DelFile(entry.path());
    }
} catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): a folder that cannot be listed has nothing to clear
}

void Tamri_DirFiles::ClearFileWithSuffix(const std::string& filePath, const std::vector<std::string>& suffixs) {
    for (const std::string& suffix : suffixs) ClearFileWithSuffix(filePath, std::string_view(suffix));
}

std::string Tamri_DirFiles::GetFirstDirInDir(const std::string& searchDirPath) {
    for (const auto& entry : list(searchDirPath)) {
        if (entry.is_directory()) return name_of(entry);
    }
    return "";
}

std::vector<std::string> Tamri_DirFiles::GetAllDirInfoFromPath(const std::string& path) {
    std::vector<std::string> files;
    for (const auto& entry : list(path)) {
        if (entry.is_directory()) return {};
        files.push_back(entry.path());
    }
    return files;
}

std::string Tamri_DirFiles::findFileInPath(const std::string& path, std::string_view fileName, bool isRecursion) {
    for (const auto& entry : list(path)) {
        if (isRecursion && entry.is_directory()) {
            if (entry.is_symlink()) continue;  // it could lead in a circle
            if (auto found = findFileInPath(entry.path(), fileName, true); !found.empty()) return found;
        } else if (to_lower(name_of(entry)) == to_lower(fileName)) {
            return get_dir_from_full_path(entry.path().native());
        }
    }
    return "";
}

std::shared_ptr<pugi::xml_document> Tamri_DirFiles::loadXml(const std::string& path, const std::string& fileName) {
    std::string file = path + fileName;
    if (file.ends_with(".xml.xml")) file = remove_name_suffix(file);
    if (fs::is_regular_file(file)) return std::make_shared<pugi::xml_document>(read_xml_file(file));
    DebugLog::DebugLogInfo("loadXml 文件不存在:" + file);
    return nullptr;
}

std::optional<std::vector<std::string>> Tamri_DirFiles::ReadFileWithLine(const std::string& txt_file_path) try {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string text = read_text_file(txt_file_path);
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());

    auto lines = split(replace_all(replace_all(text, "\r\n", "\n"), "\r", "\n"), '\n');
    if (lines.back().empty()) lines.pop_back();
    for (std::string& line : lines) line = trim(replace_all(line, ",", ""));
    return lines;
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(failure.what());
    return std::nullopt;
}

void Tamri_DirFiles::Tamri_DirCopy(const std::string& scr_path, const std::string& des_path) try {
    for (const auto& entry : list(scr_path)) {
        if (entry.is_directory()) continue;
        fs::copy_file(entry, fs::path(des_path) / name_of(entry), fs::copy_options::overwrite_existing);
    }
} catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the copy ends at the first file that fails
}

Task<> Tamri_DirFiles::Tamri_FileCopy(std::string scr_path, std::string des_path, std::function<void()> callback) {
    DebugLog::DebugLogInfo(scr_path);
    DebugLog::DebugLogInfo("________scr_path:" + scr_path);
    const char* failure_label = "www.error:";
    try {
        const Bytes bytes =
            co_await on_worker([scr_path](const std::stop_token& stop) { return load_source(scr_path, stop); });
        failure_label = "Exception:";
        des_path = replace_all(des_path, "\\", "/");
        DebugLog::DebugLogInfo(get_dir_from_full_path(des_path));
        write_file(des_path, bytes);
        if (callback) callback();
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo(failure_label + std::string(failure.what()));
    }
}

}  // namespace tamri
