/*
 * Opens contents for developers without a host. A record comes either from the server's structure
 * list, through request() and find_record(), or from record_text(), which fills one in by hand.
 * DevelopmentKey and DemoRegistration hand theirs to the dispatcher's Get_app(), which starts the
 * content. The lookups answer later, through a receiver, while the handmade records are returned
 * at once as JSON text. The rest reads and writes the content tables: which archives an id needs,
 * what it is called and which structures it has.
 */
#include "frame/harness.hpp"

#include <filesystem>

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "core/json.hpp"
#include "core/settings.hpp"
#include "data/http_client.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "data/safe_path.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/text.hpp"
#include "engine/input/input.hpp"
#include "frame/dispatcher.hpp"

namespace tamri {
namespace {

// Both are appended to a server setting as they stand, so the setting has to bring the slash
// between them.
constexpr const char* kProductionList = "tamri-jiepao-prod/v1/app/struct/initMyStruct";
constexpr const char* kTestList = "tamri-jiepao-test/v1/app/struct/initMyStruct";

// An empty appVersion leaves that field out of the query altogether, which is how the test server
// is asked.
std::string list_address(const std::string& list, const char* plat, const std::string& fyId,
                         const std::string& appVersion) {
    TextPairs query{{"token", "1"}, {"plat", plat}, {"fyId", fyId}, {"version", "1"}};
    if (!appVersion.empty()) query.emplace_back("appVersion", appVersion);
    return list + "?" + encode_fields(query);
}

// Takes the first match in list order. The kind must match exactly but the id in any case, so
// "ra0801003" finds "RA0801003". A reply without "List" counts as an empty list and gives nullopt.
std::optional<App> find_record(const Json& reply, const std::string& app_type, const std::string& SA_id) {
    if (!reply.is_object()) throw Error("the structure list is no JSON object");
    for (const auto& item : reply.items()) console_line(item.key() + " " + json_text(item.value()));
    for (const Json& section : reply.value("List", Json::array())) {
        for (App& app : from_json_value<std::vector<App>>(section.at("StructList"))) {
            if (app.app_type == app_type && (SA_id.empty() || to_lower(app.app_id) == to_lower(SA_id))) return app;
        }
    }
    return std::nullopt;
}

// The strings and the receiver are taken by value and moved into the callback, as the reply may
// come after the caller has returned. The receiver runs only for a record that was found;
// otherwise the lookup ends with no more than the log lines.
void request(const std::string& url, std::string app_type, std::string SA_id, App_tool::Receiver receiver) {
    console_line("Url: " + url);
    HttpClient::SendAsync({url}, [app_type = std::move(app_type), SA_id = std::move(SA_id),
                                  receiver = std::move(receiver)](const HttpResponse& response) {
        console_line(response.IsSuccess ? "httpResponse.IsSuccessTrue" : "httpResponse.IsSuccessFalse");
        // The body is parsed only after a success, so a failed request and a list without the
        // record both end in the same empty result.
        const auto app = response.IsSuccess ? find_record(parse_json(response.Data), app_type, SA_id) : std::nullopt;
        if (!app) return;
        console_line(app->struct_name + " " + app->app_type);
        console_line(join({app->struct_name, app->ab_list, app->ab_path, app->app_id, SA_id}, " "));
        receiver(*app);
    });
}

// Only the id, the kind, the code and the path vary; the name and the other fields are the same
// for every record. With the default empty ab_path, the dispatcher's CheckAssetAB() goes on
// without a download.
std::string record_text(std::string app_id, std::string app_type, std::string struct_code, std::string ab_path = "") {
    return to_json_text(App{.youke_use = "disabled",
                            .platform = "android,ios,pc,ppt",
                            .fy_id = "5",
                            .struct_id = "397",
                            .struct_sort = "39",
                            .function_type = "5",
                            .struct_sell_amount = "0",
                            .struct_name = "手指屈曲",
                            .struct_code = std::move(struct_code),
                            .ab_path = std::move(ab_path),
                            .app_type = std::move(app_type),
                            .app_id = std::move(app_id),
                            .app_version = "1"});
}

}  // namespace

void App_tool::testMethod(const std::string& fyId, std::string app_type, std::string SA_id, Receiver receiver) {
    request(list_address(settings().server + kProductionList, "android", fyId, PublicClass::get_version()),
            std::move(app_type), std::move(SA_id), std::move(receiver));
}

// Differs from testMethod() only in asking as "pc", and in the order of its parameters.
void App_tool::testMethod_acu(std::string app_type, std::string SA_id, const std::string& fyId, Receiver receiver) {
    request(list_address(settings().server + kProductionList, "pc", fyId, PublicClass::get_version()),
            std::move(app_type), std::move(SA_id), std::move(receiver));
}

// Told apart from the overload above by its three arguments: fyId is fixed at "24".
void App_tool::testMethod_acu(std::string app_type, std::string SA_id, Receiver receiver) {
    request(list_address(settings().test_server + kTestList, "android", "24", ""), std::move(app_type),
            std::move(SA_id), std::move(receiver));
}

// Asks as version "2.4.0", whatever version is running.
void App_tool::testMethod_wk_lz(const std::string& fyId, std::string app_type, std::string SA_id, Receiver receiver) {
    request(list_address(settings().server + kProductionList, "pc", fyId, "2.4.0"), std::move(app_type),
            std::move(SA_id), std::move(receiver));
}

std::string App_tool::testMethod() {
    return record_text("DA0100039", "animation", "DA0100039");
}

// The struct_code stays the same for any SA_id. Note that record_text() takes the id before the
// kind.
std::string App_tool::testMethod_signnew(const std::string& app_type, const std::string& SA_id) {
    return record_text(SA_id, app_type, "SA0C05001");
}

std::string App_tool::FixModelJson(const std::string& app_id, const std::string& app_type) {
    return record_text(app_id, app_type, "");
}

// The url becomes the record's ab_path, the address from which the dispatcher downloads.
std::string App_tool::FixMedicalPartJson(const std::string& app_id, const std::string& app_type,
                                         const std::string& url) {
    return record_text(app_id, app_type, "", url);
}

void DevelopmentKey::update() {
    if (!input().key_pressed(Key::W)) return;
    auto& ids = PublicClass::id_list;
    // A copy, since the entry is erased on the next line. It is gone even if the lookup finds
    // nothing, so each press moves on by one, and an empty list falls back to the fixed id.
    const std::string id = ids.empty() ? "RA0801003" : ids.front();
    if (!ids.empty()) ids.erase(ids.begin());
    App_tool::testMethod("2", "medical_part", id, [](App app) {
        // The dispatcher is looked up when the reply arrives, because its scene may have been left
        // by then.
        if (AppOpera::Instance) AppOpera::Instance->Get_app(std::move(app));
    });
}

// The bar is there in every case. For id "A" with archives "x", the result is "A|x", or "B|x" if
// the row names "B" as replacement; without a row it is "A|".
std::string SearchPublicAppAblist(const std::string& app_id, const std::string& level) {
    const auto row = open_table<GetStructAbList>().Select().where("app_id", app_id).where("level", level).first();
    if (row) return (row->replace_app_id.empty() ? app_id : row->replace_app_id) + "|" + row->ab_list;
    DebugLog::DebugLogInfo("GetStructAbList no id: " + (PublicClass::app ? PublicClass::app->app_id : app_id));
    return app_id + "|";
}

void DemoRegistration::input_string_changed(const std::string& text) {
    if (const auto row = open_table<GetStructList>().find(to_upper(text))) noun_name = row->nounName;
    // An empty name is not written, so text already in the field survives.
    if (!noun_name.empty()) InputName->set_text(noun_name);
}

void DemoRegistration::input_confirmed() {
    const std::string input_noun = InputField->text();
    const auto archive = [](const std::string& name) { return PublicClass::ModelPath + name + ".assetbundle"; };
    std::error_code failure;
    // The name is checked before it becomes part of a path. With the error code, exists() reports
    // trouble as false instead of throwing, and the field is cleared.
    if (!is_safe_file_name(input_noun) || !std::filesystem::exists(archive(input_noun), failure)) {
        return InputField->set_text("");
    }
    // The dispatcher looks for the id, which is in capitals, and this file system tells the two apart.
    const std::string id = to_upper(input_noun);
    // For "da01" this makes DA01.assetbundle point to da01.assetbundle; the relative target is
    // resolved in the link's own folder. A link left from an earlier time only sets the error
    // code, and opening goes on.
    if (id != input_noun) std::filesystem::create_symlink(input_noun + ".assetbundle", archive(id), failure);
    noun_name = InputName->text();
    AppOpera::Instance->Get_app(App{.struct_name = noun_name, .app_type = "demo", .app_id = id});
}

// Needs a current record in PublicClass::app. Structures "a" and "b" are stored as an object with
// "a" and "b" both at -1, so a repeated name counts once.
void DemoRegistration::update_noun_toDB(const std::vector<std::string>& structures) {
    constexpr int kShownNormally = -1;
    DebugLog::DebugLogInfo(fmt::format("{}  总模型长度", structures.size()));
    if (structures.empty()) throw Error("the archive holds no structure");
    Json list;
    for (const std::string& name : structures) list[name] = kShownNormally;

    const App& app = *PublicClass::app;
    auto contents = open_table<GetStructList>();
    auto row = contents.find(app.app_id);
    // A content that already has a row keeps its name and type; only its structure list is
    // replaced.
    if (!row) {
        row.emplace();
        row->nounNo = row->collection_b = app.app_id;
        row->nounType = "0";
        row->nounName = app.struct_name;
    }
    row->submodelList = json_text(list);
    contents.upsert(*row);
}

void testAB::start() {
    // The two are joined without a separator, so path has to end in one.
    run([this]() -> Task<> { instantiate(*co_await load_model(path + asset, asset)); });
}

}  // namespace tamri
