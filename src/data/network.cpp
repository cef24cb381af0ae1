#include "data/network.hpp"

#include "core/debug_log.hpp"
#include "core/json.hpp"
#include "core/settings.hpp"

namespace tamri {
namespace {

constexpr const char* kProbePath = "v1/app/member/getCode";

struct iplist {
    std::string server;  ///< a base address
};
BOOST_DESCRIBE_STRUCT(iplist, (), (server))

/// The reply that lists the content servers.
struct ip_info {
    std::optional<std::vector<iplist>> list;
};
BOOST_DESCRIBE_STRUCT(ip_info, (), (list))

HttpResponse send(WebRequest request, const std::stop_token& stop = {}) {
    request.timeout = wall_time(settings().timeouts.blocking);
    return fetch_blocking(request, stop);
}

}  // namespace

std::string Tamri_Http_Oper::http_get(const std::string& Url, const std::string& get_para,
                                      const std::stop_token& stop) {
    const std::string url = get_para.empty() ? Url : Url + "?" + get_para;
    DebugLog::DebugLogInfo("Query_url " + url);
    const TextPairs headers = {{"Content-Type", "application/json;charset=UTF-8"}, {"User-Agent", DefaultUserAgent}};
    HttpResponse response = send({url, headers}, stop);
    if (response.ok()) return std::move(response.Data);
    DebugLog::DebugLogInfo("httpget失败 " + response.Error);
    return "";
}

HttpResponse Tamri_Http_Oper::http_post(const std::string& url, const TextPairs& parameters) {
    WebRequest request = WebRequest::post_fields(url, parameters);
    request.headers.emplace_back("User-Agent", DefaultUserAgent);
    request.plain_and_direct = true;
    HttpResponse response = send(std::move(request));
    if (!response.ok()) throw Error("{}: {}", url, response.Error);
    return response;
}

bool Tamri_Network::get_network_is_acitve() {
    if (!settings().online) {
        DebugLog::DebugLogInfo("离线----------------");
        return false;
    }
    DebugLog::DebugLogInfo(settings().mobile_data ? "网络环境------------------  234G"
                                                  : "网络环境------------------  WiFi");
    return true;
}

bool Tamri_Network::get_tamri_server_is_available(const std::string& server_url, const std::stop_token& stop) {
    return !Tamri_Http_Oper::http_get(server_url, "", stop).empty();
}

std::string Tamri_Network::GetContentFromUrl(const std::string& url, const std::stop_token& stop) {
    const HttpResponse response = send(WebRequest::get(url), stop);
    return response.ok() ? response.Data : response.Error;
}

std::string Tamri_Network::get_low_res_ablist(const std::string& url) {
    return Tamri_Http_Oper::http_get(url);
}

std::string Tamri_Network::get_ipfromlist(const std::string& url, const std::stop_token& stop) {
    const std::string reply = Tamri_Http_Oper::http_get(url, "", stop);
    if (reply.empty()) return "";
    const auto servers = from_json_text<ip_info>(reply).list;
    if (!servers) throw Error("The reply of {} has no server list", url);
    for (const auto& [server] : *servers) {
        DebugLog::DebugLogInfo("服务器地址： " + server + kProbePath);
        if (get_network_is_acitve() && get_tamri_server_is_available(server + kProbePath, stop)) return server;
    }
    return "";
}

}  // namespace tamri
