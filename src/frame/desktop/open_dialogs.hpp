#pragma once

#include <filesystem>
#include <optional>
#include <string>

// File and folder dialogs in the terms that the desktop flavours use. engine/os/file_dialogs.hpp shows them.
namespace tamri {

/// The question and the answer of a dialog that opens or saves a file.
struct OpenFileName {
    /// Bits of `flags`.
    static constexpr int kPathMustExist = 0x800, kFileMustExist = 0x1000;

    /// Pairs of a name and its patterns ("*.a;*.b", in any case), each part ended by a 0 character.
    std::string filter;
    std::string file;       ///< in: the name to suggest; out: the chosen path
    std::string fileTitle;  ///< out: the chosen file's name
    std::string initialDir;
    std::string title;
    int flags = 0;
    std::string defExt;  ///< added to a name that has no extension
};

/// The question and the answer of the folder dialog.
struct OpenDialogDir {
    std::string pszDisplayName;  ///< out: the chosen folder's name
    std::string lpszTitle;
};

/// Shows a dialog and waits for the user's answer. Main thread only.
struct DllOpenFileDialog {
    /// Empty when the user cancelled.
    using ChosenFolder = std::optional<std::filesystem::path>;

    // Both return false when the user cancelled, and then leave the record as it was.
    static bool GetOpenFileName(OpenFileName& ofn);
    static bool GetSaveFileName(OpenFileName& ofn);

    static ChosenFolder SHBrowseForFolder(OpenDialogDir& ofn);
    /// Without a folder it gives false and "".
    static bool SHGetPathFromIDList(const ChosenFolder& pidl, std::string& fileName);
};

}  // namespace tamri
