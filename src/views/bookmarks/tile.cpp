#include "views/bookmarks/tile.hpp"

#include "controls/toolbar.hpp"
#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/host_bridge.hpp"
#include "data/files.hpp"
#include "data/safe_path.hpp"
#include "engine/base/text.hpp"
#include "viewer/scene_models.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/fixed_state.hpp"
#include "views/bookmarks/panel.hpp"
#include "views/undo.hpp"

namespace tamri {
namespace {

/// A desktop's picture is this many times as wide as the strip that a tile shows of it.
constexpr float kDesktopWidths = 2.3f;

TexturePtr picture_of(const bookmark& record) try {
    if (!record.icon.empty()) return newSaveMark::Base64ToImg(record.icon);
    return load_texture(read_file(path_inside(PublicClass::filePath + "fix_bookmark_img", record.id + ".jpg")));
} catch (const Error&) {
    return nullptr;
}

}  // namespace

void BookMark::InitBookMark(bookmark record) {
    mark = std::move(record);
    is_fix = mark.type == type_text(SaveBookmarkMode::fix);
    show_record();
    DebugLog::DebugLogInfo("00FF00", mark.add_time);
}

void BookMark::SetMarkData(BookMarkInfo row, bool pc_image) {
    playRecord = command_of(row);
    markInfo = std::move(row);
    is_fix = markInfo.type == type_text(SaveBookmarkMode::fix);
    show_record();
    ShowUI(pc_image);
}

void BookMark::show_record() {
    name_label->set_text(shown_name());
    Pre_image->set_active(is_fix);
    OpenDeleteUI(false);
}

void BookMark::ShowUI(bool pc_image) try {
    Image picture = decode_image(markInfo.bookmarkPicture);
    if (pc_image) {
        const Vec2 size(picture.width, picture.height);
        const float strip = size.x / kDesktopWidths;
        picture = picture.cropped({(size.x - strip) / 2, 0, strip, size.y});
    }
    rawimage->set_texture(std::make_shared<Texture>(std::move(picture)));
} catch (const Error&) {
    rawimage->set_texture(nullptr);
}

void BookMark::set_in_view(bool in_view) {
    if (std::exchange(in_view_, in_view) != in_view) rawimage->set_texture(in_view ? picture_of(mark) : nullptr);
}

void BookMark::LoadBookMark() {
    DebugLog::DebugLogInfo("打开开关按钮");
    BookMarkManager& panel = *BookMarkManager::instance;
    if (playRecord) {  // an older bookmark
        // It holds no isolation, and ending one later would bring back what the view hides.
        if (SceneModels::instance) SceneModels::instance->forget_isolation();
        playRecord->ReadBookMark();
        show_if_present(panel.BookmarkPanel, false);
        // The steps on the stack were taken before the view came back, and an undo would mix them into it; the
        // bookmarks of the current kind reset the scene, which empties it as well.
        if (CommandManager::instance) CommandManager::instance->ClearRecordStack();
    } else {
        newSaveMark::instance->LoadBookMark(mark);
    }
    show_if_present(panel.RotateUI, true);
    send_event("CloseMark");
}

void BookMark::edit_name() {
    // Nobody wants to keep a part of the time stamp by which a new bookmark is named.
    nameText->set_text(mark.name == mark.add_time ? "" : mark.name);
    show_name_field(true);
    nameText->focus();
}

void BookMark::show_name_field(bool editing) {
    nameText->node().set_active(editing);
    name_label->node().set_active(!editing);
}

void BookMark::NewChangeName(const ui::Field& field) {
    const std::string new_name = trim(field.text());
    show_name_field(false);
    if (!new_name.empty() && new_name != mark.name) newSaveMark::instance->UpdateLocalBookmark(mark, new_name);
}

void BookMark::Delete() {
    DebugLog::DebugLogInfo("FF0000", mark.add_time);
    newSaveMark::instance->DeleteLocalBookmark(mark);
}

void BookMark::DeleteThis() {
    DebugLog::DebugLogInfo("info  " + markInfo.bookmarkName);
    BookMarkManager::DeleteBookmark(markInfo, database);
    DebugLog::DebugLogInfo("书签数据删除成功，接下来销毁书签");
    dismiss();
}

void BookMark::OpenDeleteUI(bool open) {
    show_name_field(false);
    delete_button->set_active(open);
    WriteIcon->set_active(!open && !is_fix && !is_older());
    thisBtn->set_interactable(!open);
}

void BookMark::DisableWireIcon() {
    WriteIcon->set_active(false);
}

void BookMark::dismiss() {
    node().set_active(false);
    node().destroy();
}

}  // namespace tamri
