// The bookmark service. A bookmark is known by its member and the time at which it was added.
#include "core/json.hpp"
#include "data/http.hpp"
#include "data/records/user.hpp"
#include "data/repository.hpp"
#include "services/endpoints/endpoints.hpp"

namespace tamri::services {

/// A bookmark under a key that keeps members apart.
struct KeptBookmark {
    static constexpr const char* kKey = "place";

    std::string place, mb_id;
    std::string listing;  ///< the record as JSON, without its picture and view
    std::string icon, mark;
};
BOOST_DESCRIBE_STRUCT(KeptBookmark, (), (place, mb_id, listing, icon, mark))

namespace {

using Table = DbRepository<KeptBookmark>;

const std::string kService = "v1/app/xml/bookmark/";

Table open_store(Site& site) {
    Table table;
    table.CreateDb(site.state_file("bookmarks.db"), Sync::Skip);
    table.CreateTable();
    return table;
}

Reply answer(int status, const char* message) {
    return {json_text({{"code", status}, {"msg", message}}), status};
}

/// Throws Error unless the body is a record with a member and a time.
KeptBookmark record_in(const Request& request) {
    auto record = from_json_text<bookmark>(request.body);
    if (record.mb_id.empty() || record.add_time.empty()) throw Error("a bookmark needs a member and a time");
    KeptBookmark kept{.place = to_json_text(std::vector{record.mb_id, record.add_time}),
                      .mb_id = record.mb_id,
                      .icon = std::exchange(record.icon, {}),
                      .mark = std::exchange(record.mark, {})};
    kept.listing = to_json_text(record);
    return kept;
}

void add_change(Site& site, const char* operation, void (Table::*change)(const KeptBookmark&)) {
    site.post("/" + kService + operation, [&site, change](const Request& request) {
        KeptBookmark record;
        try {
            record = record_in(request);
        } catch (const Error& failure) {
            return answer(400, failure.what());
        }
        (open_store(site).*change)(record);
        return answer(200, "success");
    });
}

void add_text(Site& site, const char* name, std::string KeptBookmark::* text) {
    site.get("/" + kService + name, [&site, text](const Request& request) {
        const auto kept = open_store(site).find(request.parameter("place"));
        return kept ? Reply{.body = (*kept).*text, .content_type = "text/plain;charset=UTF-8"} : not_found();
    });
}

Reply list_of_member(Site& site, const std::string& member) {
    const Table table = open_store(site);
    std::vector<bookmark> records;
    for (const KeptBookmark& kept : table.Select().where("mb_id", member)) {
        bookmark& record = records.emplace_back(from_json_text<bookmark>(kept.listing));
        record.icon = site.base_address() + kService + "icon?place=" + url_encode(kept.place);
        record.mark = site.base_address() + kService + "mark?place=" + url_encode(kept.place);
    }
    return {to_json_text(records)};
}

}  // namespace

void add_bookmark_endpoints(Site& site) {
    add_change(site, "save", &Table::upsert);
    // An update brings the whole record, so it also makes up for a save that was lost.
    add_change(site, "update", &Table::upsert);
    add_change(site, "delete", &Table::Delete);
    add_text(site, "icon", &KeptBookmark::icon);
    add_text(site, "mark", &KeptBookmark::mark);
    site.get("/" + kService + "listByMb",
             [&site](const Request& request) { return list_of_member(site, request.parameter("mb_id")); });
}

}  // namespace tamri::services
