/*
 * Keeps one state of the current content in a JSON file and brings it back. Saving packs three
 * snapshots into a BookMarkInfo row under a name made of the clock and index, and writes it to the
 * path that file_path derives from the content's id. Restoring runs the other way: the text
 * becomes a row, command_of makes the row a PlayerCommand, and LoadBookMark prepares the scene
 * before it plays that command.
 */
#include "views/bookmarks/fixed_state.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/public_tools.hpp"
#include "data/files.hpp"
#include "data/safe_path.hpp"
#include "viewer/scene_models.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/bookmarks/record_json.hpp"
#include "views/undo.hpp"

namespace tamri {

using Files = Tamri_DirFiles;

PlayerCommand command_of(const BookMarkInfo& row) {
    return {Files::Bytes2Object<SceneModelState>(row.modelState), Files::Bytes2Object<SceneBtnState>(row.btnState),
            Files::Bytes2Object<CameraParams>(row.cameraParams)};
}

void saveSate::awake() {
    // The first one to wake keeps the handle, and a later one leaves it alone.
    if (!instance) instance = this;
}

std::string saveSate::file_path() {
    return path_inside(PublicClass::BookMarkPath, PublicClass::app->app_id + ".Json");
}

void saveSate::SaveOneBookmark() {
    DebugLog::DebugLogInfo("开始保存书签");
    // Going through int drops leading zeros: 3 July, 09:05:07, with index 0 gives "7-3_957_0".
    const auto now = [](const char* unit) { return std::stoi(PublicTools::getTime(unit)); };
    run(write_state(fmt::format("{}-{}_{}{}{}_{}", now("MM"), now("dd"), now("HH"), now("mm"), now("ss"), index)));
}

// The name is taken by value because the caller passes a temporary, while the coroutine may live
// on into the next frame.
Task<> saveSate::write_state(std::string name) {
    const BookMarkInfo row{.bookmarkName = name,
                           .bookmarkType = PublicClass::app->app_id,
                           .cameraParams = Files::Object2Bytes(CameraParams()),
                           .modelState = Files::Object2Bytes(SceneModelState()),
                           .btnState = Files::Object2Bytes(SceneBtnState())};
    const std::string text = text_with_nulls(row);
    DebugLog::DebugLogInfo("创建书签 " + name);
    DebugLog::DebugLogInfo("书签信息 " + text);
    write_file(file_path(), text);
    co_await next_frame();
    console_line("保存完成");
}

void saveSate::SetMarkData(const std::string& path) try {
    const std::string ma = read_text_file(path);
    console_line(ma);
    // The row is decoded in full before LoadBookMark touches anything, so a damaged file throws
    // while the scene is still as it was.
    PlayerCommand playRecord = command_of(from_json_text<BookMarkInfo>(ma));
    LoadBookMark(playRecord);
} catch (const Error& failure) {
    DebugLog::DebugLogInfo(fmt::format("the saved state was not restored: {}", failure.what()));
}

void saveSate::LoadBookMark(PlayerCommand& playRecord) {
    DebugLog::DebugLogInfo("打开开关按钮");
    // The panel is closed first: closing it leaves split mode, which the state may hold.
    if (BookMarkManager* panel = BookMarkManager::instance) {
        DebugLog::DebugLogInfo(fmt::format("BookMarkManager.instance  {}", panel->BookmarkPanel ? "False" : "True"));
        if (panel->BookmarkPanel) DebugLog::DebugLogInfo("BookMarkManager.instance  " + panel->BookmarkPanel->name());
        panel->SetBookmarkPanel(false);
    }
    // The state holds no isolation, and ending one later would bring back what it hides.
    if (SceneModels::instance) SceneModels::instance->forget_isolation();
    playRecord.ReadBookMark();
    // Cleared after the state is applied, so that neither older records nor any made while
    // applying it remain.
    if (CommandManager::instance) CommandManager::instance->ClearRecordStack();
    PublicClass::currentState = RunState::Playing;
}

}  // namespace tamri
