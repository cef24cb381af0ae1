#include "courseware/presenter/hand_over.hpp"

#include <filesystem>

#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "courseware/document.hpp"
#include "engine/base/log.hpp"
#include "engine/os/processes.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

/// Beside the player's executable.
constexpr const char* kLessonFolder = "LumeoPlayer_Data/StreamingAssets/LumeoPlayer";

void back_up_files_in(const fs::path& folder) {
    const fs::path backup = folder / "backup";
    fs::create_directories(backup);
    const std::string stamp = PublicTools::getTime("yyyy_MM_dd_HH_mm_ss") + "_";
    const std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_regular_file())
            keep_aside(entry.path().string(), (backup / (stamp + entry.path().filename().string())).string());
    }
}

}  // namespace

void OpenLumeoPlayer(const std::string& exportPath, const std::string& name) {
    const fs::path package = fs::absolute(exportPath + name + ".vsl");
    if (!fs::exists(package) || settings().desktop.sibling_player.empty()) return;
    const fs::path player = fs::absolute(settings().desktop.sibling_player);
    os::kill_processes_of(player);

    const fs::path folder = player.parent_path() / kLessonFolder;
    fs::create_directories(folder);
    guarded("backing up the player's lessons", [&] {
        back_up_files_in(folder);
        os::open_folder(folder);
    });
    guarded("copying the package to the player", [&] { fs::copy_file(package, folder / package.filename()); });
    if (fs::exists(player)) os::processes().start(player, {package});
}

}  // namespace tamri
