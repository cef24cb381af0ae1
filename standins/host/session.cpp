/*
 * Keeps the host's view of what the viewer is doing, as a stage and the open content. Commands go
 * out through the link, and the handlers set up in the constructor turn the viewer's events into
 * changes of stage. Nothing is opened in the viewer before its "isStart"; an entry chosen earlier
 * waits in content_. Several steps deliver waiting events on the spot, because the flags around
 * them give those events their meaning.
 */
#include "host/session.hpp"

#include <sigc++/adaptors/track_obj.h>

#include "engine/ui/phrase.hpp"

namespace tamri::host {
namespace {

CatalogueEntry class_room_entry() {
    return {.app = {{"app_id", "MyClass"}, {"app_type", kClassRoomKind}},
            .title = "我的班级",
            .title_english = "My classes",
            .summary = "作业、错题与成绩",
            .summary_english = "Homework and grades",
            .icon = "school"};
}

// The class room gets the member's details in place of an app record.
std::string record_of(const CatalogueEntry& entry, const std::string& member_id) {
    if (entry.kind() == kClassRoomKind)
        return Json{{"quvoMemberId", member_id}, {"mbTell", ""}, {"mbEmail", ""}}.dump();
    Json record(entry.app);
    // The viewer shows this name as it is, but finds a numbered label model by it.
    if (ui::uses_english() && entry.kind() != "sign") record["struct_name"] = entry.title_english;
    return record.dump();
}

/// Exams and the class room do not take "back": only the learner can end them, in the dialog that the back key opens.
bool needs_back_key(const std::optional<CatalogueEntry>& content) {
    return content && (content->kind() == "exam" || content->kind() == kClassRoomKind);
}

}  // namespace

Session::Session(ViewerLink& viewer, std::vector<CatalogueEntry> catalogue)
    : viewer_(viewer), catalogue_(std::move(catalogue)) {
    // An empty catalogue stays empty, so that the class room is not offered alone.
    if (!catalogue_.empty()) catalogue_.push_back(class_room_entry());
    on("isStart", [this](const Event&) { greet(); });
    on("get_mb_id", [this](const Event&) {
        asked_for_member_ = true;
        sign_in(member_id_);
    });
    on("title", [this](const Event&) {
        // The learner left this while it was opening. Most contents are now sent "back" and the
        // catalogue stays; an exam would not take that, so it becomes the open content again.
        if (auto left = std::exchange(abandoned_, std::nullopt)) {
            if (!needs_back_key(left)) return send("back");
            content_ = std::move(left);
        }
        enter(Stage::Viewing);
    });
    for (const char* ending : {"back", "exit", "netError"}) {
        on(ending, [this](const Event& event) {
            asked_for_member_ = false;
            // While a record replaces a scene, "back" and "exit" speak of the old one and must not
            // close the new. A "netError" does end it.
            if (!replacing_ || event.name == "netError") enter(Stage::Choosing);
        });
    }
}

// Tracking the session drops the connection with it, as the handlers capture `this`.
void Session::on(std::string event, std::function<void(const Event&)> handler) {
    viewer_.told.connect(sigc::track_obj(
        [event = std::move(event), handler = std::move(handler)](const Event& told) {
            if (told.name == event) handler(told);
        },
        *this));
}

void Session::open(CatalogueEntry entry) {
    // Settles events still waiting from the previous scene; a late "back" would otherwise clear
    // the new content.
    viewer_.deliver();
    content_ = std::move(entry);
    abandoned_.reset();
    stage_ = Stage::Opening;
    stage_changed();
    // greet() calls open() again with the noted entry. That is passed by value, so content_ may be
    // handed to its own assignment.
    if (!greeted_) return;
    replacing_ = true;
    send("app", record_of(*content_, member_id_));
    viewer_.deliver();
    replacing_ = false;
    // The class room says no "title".
    if (content_ && content_->kind() == kClassRoomKind) enter(Stage::Viewing);
}

void Session::back() {
    if (stage_ == Stage::Viewing && needs_back_key(content_)) {
        // A whole key stroke, down and then up.
        for (const bool down : {true, false}) viewer_.input(KeyEvent{Key::Escape, down});
        return;
    }
    send("back");
    viewer_.deliver();
    // If the viewer answered, the stage has already changed. If not, the content is remembered
    // until its "title" comes; before the greeting nothing was sent, so none is awaited.
    if (stage_ != Stage::Opening) return;
    if (greeted_) abandoned_ = content_;
    enter(Stage::Choosing);
}

void Session::use_english(bool english) {
    ui::use_english(english);
    if (greeted_) send("languageType", english ? "en" : "zh");
}

void Session::sign_in(std::string member_id) {
    member_id_ = std::move(member_id);
    // Told at any other time, the viewer would note the new member without fetching their bookmarks.
    if (asked_for_member_) send("mb_id", member_id_);
}

void Session::greet() {
    // Set first, since use_english() and open() send nothing without it.
    greeted_ = true;
    use_english(ui::uses_english());
    send("initStart");
    if (content_) open(*content_);
}

void Session::enter(Stage stage) {
    // Cleared before the signal, so that its listeners already see no content in the catalogue.
    if (stage == Stage::Choosing) content_.reset();
    if (std::exchange(stage_, stage) != stage) stage_changed();
}

}  // namespace tamri::host
