// newSaveMark: saving, restoring, and the local table.
#include "views/bookmarks/bookmarks.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "data/files.hpp"
#include "data/repository.hpp"
#include "data/safe_path.hpp"
#include "engine/base/text.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/clock.hpp"
#include "views/bookmarks/grouped_list.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/sharing.hpp"

namespace tamri {
namespace {

using enum SaveBookmarkMode;

// Both are in seconds: the time after a save in which another is refused, and the wait between two
// exported pictures.
constexpr float kCoolDown = 3, kExportPause = 0.7f;
constexpr const char* kTestMember = "test";
/// A key is the time to the second and a number below this.
constexpr std::string_view kKeyTime = "yyyy-MM-dd HH:mm:ss";
constexpr int kKeyNumbers = 100;

TableQuery<bookmark> rows_of_content(const DbRepository<bookmark>& table) {
    return table.Select().where("appid", PublicClass::app ? PublicClass::app->app_id : "");
}

TableQuery<bookmark> start_states(const DbRepository<bookmark>& table) {
    return rows_of_content(table).where("mb_id", PublicClass::UserID).where("type", type_text(first_pre));
}

/// Has `change` work on the member's row with the key of `record`. Gives the row, or nothing after any failure.
std::optional<bookmark> change_own_row(const bookmark& record,
                                       const std::function<void(DbRepository<bookmark>&, bookmark&)>& change) {
    std::optional<bookmark> changed;
    guarded("changing a bookmark", [&] {
        auto table = open_table<bookmark>();
        auto row = table.find(record.add_time);
        // Only the member's own rows may change. A row without a member id is listed for everyone,
        // but for a member with an id it can be neither renamed nor deleted.
        if (!row || row->mb_id != PublicClass::UserID) return;
        change(table, *row);
        // Set only after `change` has returned, so a write that throws gives the caller nothing.
        changed = std::move(row);
    });
    return changed;
}

/// A name is the learner's or the server's, and must not lead out of the data folder.
std::string export_path(std::string name) {
    // "a/b:c" becomes "a_b_c", so the name cannot add a folder of its own.
    std::ranges::replace_if(name, [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; }, '_');
    return path_inside(PublicClass::filePath, name + ".png");
}

/// Another device, or a clock set back, may have left a row under the drawn key. The row then takes the first free
/// number of its second, rather than failing to be stored.
void take_free_key(const DbRepository<bookmark>& table, bookmark& row) {
    if (!table.find(row.add_time)) return;
    // The pattern is as long as the time that it yields, 19 characters, so this cuts off the drawn
    // number. If 42 was drawn and is taken, the numbers are tried from 0 up.
    const std::string second = row.add_time.substr(0, kKeyTime.size());
    for (int number = 0; number < kKeyNumbers; ++number) {
        std::string key = second + std::to_string(number);
        if (table.find(key)) continue;
        // A bookmark that was not named carries its key as its name, and the two must stay equal.
        // A name of its own is kept.
        if (row.name == row.add_time) row.name = key;
        row.add_time = std::move(key);
        return;
    }
}

}  // namespace

std::string type_text(SaveBookmarkMode mode) {
    return std::to_string(static_cast<int>(mode));
}

void newSaveMark::awake() {
    instance = this;
}

void newSaveMark::start() {
    // A host asks for the start state as the learner leaves, so the end of the frame may never come.
    if (XT_AllButton::Instance) listen(XT_AllButton::Instance->quitting, [this] { store_pending(); });
    send_event("get_mb_id");
}

void newSaveMark::update() {
    if (isStartTimer) dateTime += frame_clock().delta;
    // Time is counted only after a save. It goes back to zero here, so that the next cool-down has
    // its full length.
    if (isStartTimer && dateTime > kCoolDown) {
        isStartTimer = false;
        dateTime = 0;
    }
    if (settings().development) read_authoring_keys();
}

// Restoring

void newSaveMark::initModelMessage() {
    // Must come before the start state is loaded, which changes the scene: the baseline would
    // otherwise hold the bookmark's state.
    baseline_.take();
    SetFirstBookmark();
}

void newSaveMark::SetFirstBookmark() {
    if (const auto row = start_states(open_table<bookmark>()).first()) LoadBookMark(*row);
}

void newSaveMark::LoadBookMark(const bookmark& book) {
    console_line(book.mark);
    try {
        // A mark that cannot be restored is logged by name, and the panel closes all the same.
        baseline_.restore(book.mark);
    } catch (const Error& failure) {
        DebugLog::DebugLogInfo(fmt::format("the bookmark \"{}\" is damaged: {}", book.name, failure.what()));
    }
    show_if_present(BookmarkPanel, false);
}

// Saving

void newSaveMark::SaveBookMark(SaveBookmarkMode save_mode) {
    // Also refuses while a save waits for the end of its frame, so there is at most one pending
    // row.
    if (isStartTimer || pending_) return console_line("not click in shot time");
    if (!PublicClass::app) return;
    const std::string now = PublicTools::getTime(kKeyTime) + std::to_string(random_int(0, kKeyNumbers));
    // The scene's state is captured now, and only the picture waits for the end of the frame. The
    // row is therefore complete but for its icon if it has to be stored early.
    pending_ = {save_mode,
                {.mb_id = PublicClass::UserID,
                 .add_time = now,
                 .name = now,
                 .appid = PublicClass::app->app_id,
                 .mark = to_json_text(baseline_.capture()),
                 .type = type_text(save_mode)}};
    run(SaveBookmarkToDB());
}

Task<> newSaveMark::SaveBookmarkToDB() {
    co_await end_of_frame();
    // The learner may have quit during the wait; store_pending has then run already and left
    // nothing to do.
    if (!pending_) co_return;
    // If the picture fails, the bookmark is stored without one.
    guarded("taking a bookmark's picture", [&] { pending_->row.icon = take_icon(); });
    store_pending();
}

void newSaveMark::store_pending() {
    if (!pending_) return;
    // The row is taken out before the work begins, so a second call, from the coroutine or from
    // quitting, finds nothing and cannot store it twice.
    auto [mode, row] = std::move(*pending_);
    pending_.reset();
    Tamri_DirFiles::DelFile(ShareController::picture_path());
    // The old start states go before the new one is inserted, or it would be deleted with them.
    if (mode == first_pre) ClearPreBookmark();
    auto table = open_table<bookmark>();
    // May change the key, so it has to come before the insert, the list and the push, which must
    // all see the same one.
    take_free_key(table, row);
    table.Insert(row);
    // Only a bookmark that the learner saved gets a row in the list at once. One of mode `fix` is
    // not pushed and stays in the local table.
    if (mode == user && NodeManager) NodeManager->Create_T(row);
    if (mode != fix) push(SaveBookMarkToWeb, row);
    // Saving a start state closes the panel, and the other modes open it.
    show_if_present(BookmarkPanel, mode != first_pre);
    isStartTimer = true;
}

// Removes the member's start states for this content from the table, the list and the server, so
// that SetFirstBookmark finds only the one stored next.
void newSaveMark::ClearPreBookmark() {
    auto table = open_table<bookmark>();
    for (const bookmark& row : start_states(table)) {
        console_error(row.add_time);
        table.Delete(row);
        if (NodeManager) NodeManager->DeleteItem(row);
        push(DeleteBookMark, row);
    }
}

void newSaveMark::showInput() {
    show_if_present(inputUI, true);
}

void newSaveMark::ready() {
    // The input is closed first, so that it is not in the picture taken at the end of this frame.
    console();
    SaveBookMark(user);
}

void newSaveMark::console() {
    show_if_present(inputUI, false);
}

// The list

void newSaveMark::CreateBookmarks() {
    std::vector<bookmark> rows = rows_of_content(open_table<bookmark>());
    // Start states are not listed, nor are other members' rows. A row with an empty member id
    // belongs to nobody and stays.
    std::erase_if(rows, [start_state = type_text(first_pre)](const bookmark& row) {
        return row.type == start_state || (!row.mb_id.empty() && row.mb_id != PublicClass::UserID);
    });
    if (NodeManager) NodeManager->InitNodeManager(std::move(rows));
    // A list built anew while the panel is in edit mode, as after a pull, offers its deletes like the one before.
    if (const BookMarkManager* panel = BookMarkManager::instance; panel && panel->editing()) {
        BookMarkManager::instance->OperaEditorBookmark(true);
    }
}

bool newSaveMark::UpdateLocalBookmark(const bookmark& oldData, const std::string& new_name) {
    const auto renamed = change_own_row(oldData, [&](auto& table, bookmark& row) {
        row.name = new_name;
        // Derived from the name, so it has to be renewed with it.
        row.first = to_upper(Tamri_DirFiles::GetFirstPY(new_name));
        table.Update(row);
    });
    // List and server hear of the new name only once the table holds it, so a failed rename leaves
    // all three as they were.
    if (!renamed) {
        console_error("rename failed");
        return false;
    }
    if (NodeManager) NodeManager->ChangeNodel(oldData, *renamed);
    push(UpdateBookMark, *renamed);
    return true;
}

bool newSaveMark::DeleteLocalBookmark(const bookmark& Data) {
    const auto deleted = change_own_row(Data, [](auto& table, bookmark& row) { table.Delete(row); });
    if (!deleted) {
        console_error("delete failed");
        return false;
    }
    if (NodeManager) NodeManager->DeleteItem(Data);
    // Pushes the row as the table held it, not the caller's copy, which may be older.
    push(DeleteBookMark, *deleted);
    return true;
}

// For the authors of fixed bookmarks

void newSaveMark::read_authoring_keys() {
    // A second press during an export is ignored, since two runs would load bookmarks into each
    // other's pictures.
    if (input().key_pressed(Key::M) && !export_.running()) export_ = run(export_pictures());
    if (input().key_pressed(Key::End)) CreateBookmarks();
    if (input().key_pressed(Key::Y)) UpdateDB(kTestMember);
    if (input().key_pressed(Key::G)) SaveBookMark(first_pre);
    if (input().key_pressed(Key::D) && BookMarkManager::instance) BookMarkManager::instance->SetBookmarkPanel(true);
}

Task<> newSaveMark::export_pictures() {
    const std::vector<bookmark> marks = rows_of_content(open_table<bookmark>());
    // Keeps these two out of the pictures for the whole run, until bring_back.
    KeptOutOfPicture hidden({closeUI, littlemap});
    for (const bookmark& row : marks) {
        LoadBookMark(row);
        // The restored view must have been drawn before it is captured.
        co_await end_of_frame();
        // A picture that cannot be written is passed over, and the export goes on with the next
        // bookmark.
        guarded("exporting a bookmark", [&] { write_file(export_path(row.name), encode_png(screen().capture(true))); });
        co_await seconds(kExportPause);
    }
    hidden.bring_back();
}

}  // namespace tamri
