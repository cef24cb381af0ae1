// newSaveMark: pushing to and pulling from the content server.
#include <algorithm>
#include <unordered_set>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/settings.hpp"
#include "data/http_client.hpp"
#include "data/repository.hpp"
#include "engine/base/text.hpp"
#include "views/bookmarks/bookmarks.hpp"
#include "views/bookmarks/record_json.hpp"

namespace tamri {
namespace {

std::string service_address(std::string_view operation) {
    std::string_view server = PublicClass::server_ip;
    if (server.ends_with('/')) server.remove_suffix(1);
    return fmt::format("{}/v1/app/xml/bookmark/{}", server, operation);
}

Task<HttpResponse> ask(WebRequest request) {
    request.timeout = wall_time(settings().timeouts.bookmarks);
    return fetch(std::move(request));
}

Task<> post(const char* operation, std::string record) {
    const HttpResponse reply = co_await ask(WebRequest::post_json(service_address(operation), std::move(record)));
    if (reply.ok()) console_line(reply.Data);
}

/// The member's records, with addresses in place of picture and view. Throws Error.
Task<std::vector<bookmark>> list_of(std::string user_id) {
    auto request = WebRequest::get(service_address("listByMb?mb_id=" + url_encode(user_id)));
    request.headers.emplace_back("User-Agent", "headertest");
    const HttpResponse reply = co_await ask(std::move(request));
    if (!reply.ok()) throw Error("{}", reply.Error);
    // Some servers write single quotes. Replacing them in sound JSON would break a name with an apostrophe.
    const auto sound = try_parse_json(reply.Data);
    co_return from_json_value<std::vector<bookmark>>(sound ? *sound : parse_json(replace_all(reply.Data, "'", "\"")));
}

Task<std::string> text_at(std::string address) {
    if (!is_web_address(address)) throw Error("\"{}\" is no web address", address);
    HttpResponse reply = co_await fetch(WebRequest::get(std::move(address)));
    if (!reply.ok()) throw Error("{}", reply.Error);
    co_return std::move(reply.Data);
}

/// The second in which a row was added; the number after it only keeps keys apart.
std::string_view second_of(const bookmark& row) {
    return std::string_view(row.add_time).substr(0, std::string_view("yyyy-MM-dd HH:mm:ss").size());
}

/// A member has one start state per content. One that arrives takes the place of those here only if it is newer
/// than all of them: the member may have left the content here after the last push arrived.
void store(const bookmark& record) {
    auto table = open_table<bookmark>();
    table.transaction([&] {
        std::vector<bookmark> replaced;
        if (record.type == type_text(SaveBookmarkMode::first_pre)) {
            replaced = table.Select()
                           .where("mb_id", record.mb_id)
                           .where("appid", record.appid)
                           .where("type", record.type)
                           .to_vector();
        }
        if (std::ranges::any_of(replaced, [&](const bookmark& row) { return second_of(row) >= second_of(record); })) {
            throw Error("a start state as new is here");
        }
        for (const bookmark& row : replaced) table.Delete(row);
        table.Insert(record);
    });
}

/// Completes a pulled record and stores it. Throws Error unless both its texts arrive and are what they should be.
Task<> GetIconAndMark(bookmark record) {
    if (record.add_time.empty()) throw Error("it has no time");
    record.icon = co_await text_at(record.icon);
    record.mark = co_await text_at(record.mark);
    // A record may have no picture of its own, as a fixed one does.
    if (!record.icon.empty() && !newSaveMark::Base64ToImg(record.icon)) throw Error("its picture is damaged");
    from_json_text<allMark>(record.mark);
    store(record);
    DebugLog::DebugLogInfo("00FF00", record.icon);
}

/// Leaves out the records whose key is taken, or whose name the member has here: the local row wins.
void drop_known(std::vector<bookmark>& records) {
    std::unordered_set<std::string> keys, names;
    for (const bookmark& row : read_table<bookmark>()) {
        keys.insert(row.add_time);
        if (row.mb_id == PublicClass::UserID) names.insert(row.name);
    }
    std::erase_if(records,
                  [&](const bookmark& one) { return keys.contains(one.add_time) || names.contains(one.name); });
}

}  // namespace

Task<> newSaveMark::SaveBookMarkToWeb(std::string mark) {
    tamri_log::tamri_write_log(mark);
    return post("save", std::move(mark));
}

Task<> newSaveMark::UpdateBookMark(std::string mark) {
    return post("update", std::move(mark));
}

Task<> newSaveMark::DeleteBookMark(std::string mark) {
    return post("delete", std::move(mark));
}

void newSaveMark::push(Task<> (*request)(std::string), const bookmark& row) {
    // The service keeps what reaches it last, so a push waits for the one before: a rename that overtook a slow save,
    // or a delete that did, would leave the service with what the learner no longer has.
    last_push_ = HttpTool::Instance()->run([](TaskHandle earlier, Task<> request) -> Task<> {
        co_await earlier;
        co_await std::move(request);
    }(last_push_, request(text_with_nulls(row))));
}

void newSaveMark::InitBookmark(const std::string& user_id, bool isUpdate) {
    isUpdate ? UpdateDB(user_id) : CreateBookmarks();
}

void newSaveMark::UpdateDB(const std::string& user_id) {
    console_line("update user bookmark data with mb_id: " + user_id);
    // Nothing is deleted for a pull, here or on the server: a start state is replaced only by one that arrives.
    pull_.cancel();
    pull_ = run(pull(user_id));
}

Task<> newSaveMark::pull(std::string user_id) {
    std::vector<bookmark> tempMarks;
    try {
        tempMarks = co_await list_of(user_id);
        drop_known(tempMarks);
    } catch (const Error& failure) {
        DebugLog::DebugLogInfo(fmt::format("the bookmarks were not pulled: {}", failure.what()));
    }
    for (const bookmark& record : tempMarks) {
        try {
            co_await GetIconAndMark(record);
        } catch (const Error& failure) {
            DebugLog::DebugLogInfo(fmt::format("the bookmark \"{}\" was not pulled: {}", record.name, failure.what()));
        }
    }
    CreateBookmarks();
}

}  // namespace tamri
