#include "courseware/presenter/home_page.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <optional>
#include <set>

#include "core/debug_log.hpp"
#include "core/flavour.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "courseware/pool.hpp"
#include "courseware/presenter/package.hpp"
#include "data/files.hpp"
#include "engine/base/per_run.hpp"
#include "engine/base/text.hpp"
#include "engine/os/host_requests.hpp"
#include "frame/desktop/open_dialogs.hpp"
#include "viewer/startup_loader.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Home = PPTHomePageController;

const PerRun kPaths{Home::TempFilePath, Home::tmpSelectPath, Home::currentFilePath};

const ui::Phrase kChooseHint{"请选择vsl文件！", "Choose a lesson package (.vsl)."};
const ui::Phrase kSearching{"正在搜索vsl文件！", "Looking for lesson packages..."};
const ui::Phrase kNothingFound{"未检测到vsl文件，请刷新或手动选择！",
                               "No lesson package was found. Refresh, or choose a file."};
const ui::Phrase kUnplayable{"无法打开该课件，请选择其他vsl文件！", "That package cannot be played. Choose another."};

/// Makes the folder if it is missing.
std::set<std::string> packages_in(const std::string& folder) {
    fs::create_directories(folder);
    std::set<std::string> packages;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && to_lower(entry.path().extension().string()) == kPackageSuffix) {
            packages.insert(entry.path());
        }
    }
    return packages;
}

/// When the file was made, and when it was last written.
std::string times_of(const std::string& path) {
    struct statx facts{};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &facts) != 0) return "";
    const auto text = [](statx_timestamp moment) {
        return PublicTools::format_time(std::chrono::system_clock::from_time_t(moment.tv_sec), "yyyy/MM/dd HH:mm:ss");
    };
    return text(facts.stx_mask & STATX_BTIME ? facts.stx_btime : facts.stx_mtime) + " ~ " + text(facts.stx_mtime);
}

std::string ask_for_package() {
    OpenFileName question{.filter = "*.vsl\0*.VSL\0"s,
                          .initialDir = PublicClass::fileLocalStreamingPath,
                          .flags = OpenFileName::kPathMustExist | OpenFileName::kFileMustExist,
                          .defExt = "VSL"};
    if (!DllOpenFileDialog::GetOpenFileName(question)) return "";
    DebugLog::DebugLogInfo("Selected file with full path:" + question.file);
    return question.file;
}

}  // namespace

std::string Home::getTempPath() {
    const std::string base = settings().desktop.cache_folder + "TamriTemp/";
    Tamri_DirFiles::CreateDir(base);
    // What a teacher saved and has not exported yet exists nowhere else: what cannot be set aside is not deleted.
    std::optional<std::vector<std::string>> held;
    guarded("keeping the lessons that were not exported",
            [&] { held = keep_unexported_lessons(base, settings().desktop.cache_folder + "TamriKept/"); });
    if (held) guarded("emptying the unpack folder", [&] { Tamri_DirFiles::DelectDirFiles(base, *held); });
    const std::string folder = base + new_folder_name() + " Z/";
    Tamri_DirFiles::CreateDir(folder);
    return folder;
}

std::string Home::getFilePath() {
    OpenDialogDir question{.lpszTitle = "Open Folder"};
    std::string path;
    DllOpenFileDialog::SHGetPathFromIDList(DllOpenFileDialog::SHBrowseForFolder(question), path);
    return path;
}

void Home::on_enable() {
    if (PPTGlobal::PPTEnv != PPTEnvironment::PPTPlayer) return set_enabled(false);
    deleButton->set_active(false);
    notText->set_text(kChooseHint);
    if (PPTResourcePool::isSkipUnzip) return;
    TempFilePath = getTempPath();
    refreshFile();
}

void Home::start() {
    if (PPTResourcePool::isSkipUnzip) {
        node().broadcast("PPTInit");
    } else if (const auto package = ManageModel::package_argument()) {
        currentFilePath = *package;
        play();
    }
}

bool Home::receive(std::string_view message, const std::any&) {
    if (message != "PPTEnd") return false;
    PPTEnd();
    return true;
}

void Home::PPTEnd() {
    notText->set_text(kChooseHint);
}

void Home::report_failure() {
    refreshFile();
    notText->set_text(kUnplayable);
}

void Home::exit() {
    os::request_quit();
}

void Home::refreshFile() {
    notText->set_text(kChooseHint);
    parentTransForm->destroy_children_now();
    fileDic.clear();
    select_nothing();
    emptyFileText->set_text(kSearching);
    guarded("looking for lesson packages", [this] {
        for (const std::string& path : packages_in(settings().desktop.lesson_folder)) row_of(path);
    });
    fileDic.empty() ? select_nothing() : SelectFile(parentTransForm->child(0), false);
}

/// Adds the row if there is none.
Node& Home::row_of(const std::string& path) {
    if (const auto known = fileDic.find(path); known != fileDic.end()) return *known->second;
    Node& row = fileItem(*parentTransForm);
    auto& toggle = row.require<ui::Toggle>();
    toggle.set_caption(path);
    toggle.set_group(tg);
    toggle.listen(toggle.clicked, [this, &row] { SelectFile(row, true); });
    row.find_below("Time")->require<ui::Label>().set_text(times_of(path));
    fileDic.emplace(path, row);
    return row;
}

void Home::SelectFile(Node& row, bool unzip) {
    auto& toggle = row.require<ui::Toggle>();
    currentFileObj = row;
    currentFilePath = toggle.face().caption.text();
    toggle.set_value(true);
    emptyFilePanel->set_active(false);
    deleButton->set_active(true);
    if (unzip) console_line(currentFilePath);
}

void Home::select_nothing() {
    currentFileObj = nullptr;
    currentFilePath.clear();
    emptyFilePanel->set_active(true);
    emptyFileText->set_text(kNothingFound);
    deleButton->set_active(false);
}

bool Home::SelectFile(std::string path) {
    if (path.empty()) path = ask_for_package();
    if (path.empty()) return false;
    tmpSelectPath = replace_all(path, "\\", "/");
    Tamri_DirFiles::ClearFolder(TempFilePath);
    PPTGlobal::PPTPath = tmpSelectPath + "/";
    SelectFile(row_of(tmpSelectPath), false);
    return true;
}

void Home::play() {
    if (!SelectFile(currentFilePath)) return;
    DebugLog::DebugLogInfo("play " + PPTGlobal::PPTPath);
    node().broadcast("PPTInit");
}

void Home::deleteFile() {
    if (!currentFileObj) return;
    // A package that is still there keeps its row.
    if (!guarded("deleting the package", [] { fs::remove(currentFilePath); })) return;
    fileDic.erase(currentFilePath);
    currentFileObj->destroy_now();
    fileDic.empty() ? select_nothing() : SelectFile(parentTransForm->child(0), false);
}

}  // namespace tamri
