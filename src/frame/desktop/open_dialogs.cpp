/*
 * Turns the desktop-style records into questions for os::choose_path and writes the answers back.
 * Opening and saving share ask_for_file, which adds a default extension, applies the flags and
 * fills the record only when all checks have passed. A folder is returned as an optional path,
 * which SHGetPathFromIDList turns into text.
 */
#include "frame/desktop/open_dialogs.hpp"

#include "engine/base/text.hpp"
#include "engine/os/file_dialogs.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using Kind = os::FileQuestion::Kind;

/// The desktop's dialogs tell upper case from lower, so each pattern is offered in both.
std::vector<os::FileQuestion::Filter> read_filters(const std::string& text) {
    std::vector<os::FileQuestion::Filter> filters;
    const std::vector<std::string> parts = split(text, '\0');
    // "Images", 0, "*.jpg;*.PNG", 0 gives one filter with *.jpg, *.JPG, *.png and *.PNG. An empty
    // name ends the list, and a name without a pattern part is dropped.
    for (std::size_t index = 0; index + 1 < parts.size() && !parts[index].empty(); index += 2) {
        auto& filter = filters.emplace_back();
        filter.name = parts[index];
        for (const std::string& pattern : split(parts[index + 1], ';')) {
            filter.patterns.insert(filter.patterns.end(), {to_lower(pattern), to_upper(pattern)});
        }
    }
    return filters;
}

bool ask_for_file(Kind kind, OpenFileName& ofn) {
    auto path = os::choose_path({kind, ofn.title, ofn.initialDir, ofn.file, read_filters(ofn.filter)});
    if (!path) return false;
    std::error_code error;
    // With defExt "txt", "report" becomes "report.txt", unless something called "report" exists
    // already. The checks below must see the completed name.
    if (!path->has_extension() && !fs::exists(*path, error)) path->replace_extension(ofn.defExt);
    // A path that fails a check looks like a cancelled dialog to the caller.
    if ((ofn.flags & OpenFileName::kFileMustExist) && !fs::is_regular_file(*path, error)) return false;
    if ((ofn.flags & OpenFileName::kPathMustExist) && !fs::is_directory(path->parent_path(), error)) return false;
    ofn.file = *path;
    ofn.fileTitle = path->filename();
    return true;
}

}  // namespace

bool DllOpenFileDialog::GetOpenFileName(OpenFileName& ofn) {
    return ask_for_file(Kind::Open, ofn);
}

bool DllOpenFileDialog::GetSaveFileName(OpenFileName& ofn) {
    return ask_for_file(Kind::Save, ofn);
}

DllOpenFileDialog::ChosenFolder DllOpenFileDialog::SHBrowseForFolder(OpenDialogDir& ofn) {
    const ChosenFolder folder = os::choose_path({Kind::Folder, ofn.lpszTitle});
    if (folder) ofn.pszDisplayName = folder->filename();
    return folder;
}

bool DllOpenFileDialog::SHGetPathFromIDList(const ChosenFolder& pidl, std::string& fileName) {
    fileName = pidl.value_or("");
    return pidl.has_value();
}

}  // namespace tamri
