#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamri::os {

/// What the user is asked to choose.
struct FileQuestion {
    enum class Kind { Open, Save, Folder };
    struct Filter {
        std::string name;
        std::vector<std::string> patterns;  ///< such as "*.png"
    };

    Kind kind = Kind::Open;
    std::string title;
    std::filesystem::path folder;  ///< where the dialog starts
    std::string file_name;         ///< what it suggests
    std::vector<Filter> filters;
};

/// Shows the desktop's dialog, through zenity or kdialog, and waits for it. Gives nothing if the user cancels; also,
/// with an error on the console, if there is neither program. Main thread only.
std::optional<std::filesystem::path> choose_path(const FileQuestion& question);

using PathChooser = std::function<std::optional<std::filesystem::path>(const FileQuestion&)>;
/// Answers in place of the user until the engine ends; an empty one brings the dialogs back.
void replace_path_chooser(PathChooser chooser);

}  // namespace tamri::os
