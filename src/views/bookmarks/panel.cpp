/*
 * Opens and closes the bookmark panel, switches its edit mode, and lists the rows of the older
 * databases as tiles. Those tiles share BookmarkParent with the grouped list, so edit mode walks
 * the whole tree below it, whatever store a tile came from. Saving is handed on to newSaveMark or
 * saveSate.
 */
#include "views/bookmarks/panel.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/repository.hpp"
#include "viewer/modes.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/fixed_state.hpp"
#include "views/bookmarks/grouped_list.hpp"

namespace tamri {
namespace {

/// The learner's, and the fixed ones.
constexpr const char* kOlderStores[] = {"Command.db", "FixCommand.db"};

std::vector<BookMarkInfo> older_rows(const char* database) {
    // Rows without a name or of other content are skipped, and while no content is set the result
    // is empty.
    return read_table<BookMarkInfo>(database, [](const BookMarkInfo& row) {
        return !row.bookmarkName.empty() && PublicClass::app && row.bookmarkType == PublicClass::app->app_id;
    });
}

}  // namespace

void BookMarkManager::awake() {
    if (!instance) instance = this;
}

void BookMarkManager::start() {
    if (CloseBookMarkComponet) return;
    for (const char* database : kOlderStores) open_table<BookMarkInfo>(database);
}

void BookMarkManager::SetBookmarkPanel(bool switchpanel) {
    // This happens on closing as well, and saveSate depends on it before it restores a state.
    if (SplitMode::isSpliteMode && PublicClass::splitmode) PublicClass::splitmode->OpenSplitMode();
    show_if_present(RotateUI, false);
    show_if_present(BookmarkPanel, switchpanel);
    // A host need not name a member, and a pull may take long.
    newSaveMark* marks = newSaveMark::instance;
    // Only a list that is not built yet is filled, from the local table. Later openings keep its
    // tiles.
    if (switchpanel && marks && marks->NodeManager && !marks->NodeManager->built()) marks->CreateBookmarks();
    send_event("OpenMark");
}

void BookMarkManager::SaveOneBookmark() {
    newSaveMark::instance->SaveBookMark(MainConfig::isSaveFixBookmarkMode ? SaveBookmarkMode::fix
                                                                          : SaveBookmarkMode::user);
}

void BookMarkManager::SaveFixBookmark() {
    saveSate::instance->SaveOneBookmark();
}

// Edit mode

std::vector<BookMark*> BookMarkManager::tiles() const {
    // Inactive nodes are included because RefrashNode hides groups, and the panel itself may be
    // closed.
    return BookmarkParent->all_in_tree<BookMark>(Inactive::Include);
}

void BookMarkManager::show_edit_buttons(bool editing) {
    show_if_present(EditorSprite, !editing);
    show_if_present(EditorComplieSprite, editing);
    show_if_present(AddBookmarkSprite, !editing);
}

void BookMarkManager::set_editing(bool editing) {
    show_edit_buttons(editing);
    OperaEditorBookmark(editing);
}

void BookMarkManager::OperaEditorBookmark(bool isOpen) {
    for (BookMark* tile : tiles()) {
        if (!tile->is_fix) tile->OpenDeleteUI(isOpen);
    }
    DebugLog::DebugLogInfo("进入编辑模式，可删除图片");
}

// Despite the name, false enters edit mode and true leaves it. Tiles are spared by their shown
// name here, whereas OperaEditorBookmark spares them by is_fix.
void BookMarkManager::ExitEditorModel(bool isDone) {
    show_edit_buttons(!isDone);
    DebugLog::DebugLogInfo("打开书签");
    for (BookMark* tile : tiles()) {
        if (std::ranges::count(BookmarkEditorProtect, tile->shown_name()) == 0) tile->OpenDeleteUI(!isDone);
    }
    if (isDone) send_event("CloseMark");
    show_if_present(RotateUI, isDone);
}

// The older stores

bool BookMarkManager::has_older_bookmarks() {
    // Stops at the first store that has a row for this content.
    return std::ranges::any_of(kOlderStores, [](const char* database) { return !older_rows(database).empty(); });
}

void BookMarkManager::ReadBookMark() {
    // Besides leaving edit mode, this sends CloseMark and shows RotateUI.
    ExitEditorModel(true);
    for (BookMark* tile : tiles()) {
        // Only tiles of the older stores go. The others belong to the grouped list, which holds
        // handles to them.
        if (tile->is_older()) tile->dismiss();
    }
    for (const char* database : kOlderStores) {
        for (BookMarkInfo& row : older_rows(database)) add_older_tile(std::move(row), database);
    }
}

void BookMarkManager::add_older_tile(BookMarkInfo row, const char* database) {
    auto& tile = tile_template(*BookmarkParent).require<BookMark>();
    DebugLog::DebugLogInfo("读取书签预制体");
    tile.database = database;
    // Copied because the row is moved from below, and the log message still needs its name.
    const std::string name = row.bookmarkName;
    try {
        tile.SetMarkData(std::move(row), false);
    } catch (const Error& failure) {
        DebugLog::DebugLogInfo(fmt::format("the bookmark \"{}\" is damaged: {}", name, failure.what()));
        // A damaged row loses only its own tile. The loop goes on with the next row, and nothing
        // is deleted from the database.
        tile.dismiss();
    }
}

void BookMarkManager::DeleteBookmark(const BookMarkInfo& row, std::string_view database) {
    open_table<BookMarkInfo>(database).Delete(row);
}

}  // namespace tamri
