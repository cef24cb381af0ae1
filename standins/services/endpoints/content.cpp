#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "services/content_layout.hpp"
#include "services/endpoints/endpoints.hpp"

namespace tamri::services {
namespace {

using Json = nlohmann::ordered_json;

Reply server_list(const Site& site) {
    const Json server{{"server", site.base_address()}, {"name", "local"}};
    return {Json{{"msg", "success"}, {"code", "0"}, {"list", Json::array({server})}}.dump()};
}

/// The whole list, or none of it when the device already holds this version.
Reply resource_list(const Site& site, const Request& request) {
    const Json stored = Json::parse(site.content_text(kResourcesFile, R"({"maxVersion": "0", "List": []})"));
    // The rows carry our address, so those that a device got from another port are out of date as well.
    const std::string version = fmt::format("{}.{:x}", stored.at("maxVersion").get<std::string>(),
                                            std::hash<std::string>()(site.base_address()));
    const Json rows = request.parameter("Version") == version ? Json::array() : stored.at("List");
    return {Json{{"msg", "success"}, {"code", 0}, {"List", rows}, {"maxVersion", version}}.dump()};
}

/// The records of all contents, for the developers' harness.
Reply structure_list(const Site& site) {
    Json records = Json::array();
    for (const Json& entry : Json::parse(site.content_text(kCatalogueFile, "[]"))) records.push_back(entry.at("app"));
    return {Json{{"msg", "success"}, {"code", 0}, {"List", Json::array({{{"StructList", records}}})}}.dump()};
}

Reply download(const Site& site, const Request& request) {
    const std::filesystem::path relative = std::filesystem::path(request.path).relative_path().lexically_normal();
    const std::filesystem::path file = site.content_file(relative);
    if (file.empty() || *relative.begin() != kFilesFolder) return not_found();
    return {.content_type = "application/octet-stream", .file = file};
}

}  // namespace

void add_content_endpoints(Site& site) {
    site.get("/tamri-jiepao-prod/server", [&](const Request&) { return server_list(site); });
    site.get("/v1/app/member/getCode", [](const Request&) { return Reply{R"({"msg":"success","code":0})"}; });
    site.get("/v1/app/struct/getPublicFile", [&](const Request& request) { return resource_list(site, request); });
    for (const char* server : {"prod", "test"}) {
        site.get(fmt::format("/tamri-jiepao-{}/v1/app/struct/initMyStruct", server),
                 [&](const Request&) { return structure_list(site); });
    }
    site.get("/check/network/checkNet.json", [](const Request&) { return Reply{"true"}; });
    site.get(fmt::format("/{}/", kFilesFolder), [&](const Request& request) { return download(site, request); });
    site.get("/host/catalogue", [&](const Request&) { return Reply{site.content_text(kCatalogueFile, "[]")}; });
}

}  // namespace tamri::services
