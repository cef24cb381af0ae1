#pragma once

#include "data/http.hpp"

// Requests that block the calling thread, for at most the time-out of the settings each. From a task, run them through
// on_worker and pass its token on.
namespace tamri {

/// GET and form POST under the viewer's own user agent.
struct Tamri_Http_Oper {
    static constexpr const char* DefaultUserAgent = "web_spider";

    /// The body, or "" on any failure.
    static std::string http_get(const std::string& Url, const std::string& get_para = "",
                                const std::stop_token& stop = {});
    /// The fields are sent in UTF-8. Throws Error on any failure.
    static HttpResponse http_post(const std::string& url, const TextPairs& parameters);
};

/// Whether the device is online, and which content server answers.
struct Tamri_Network {
    static bool get_network_is_acitve();
    /// Whether a GET gives a body that is not empty.
    static bool get_tamri_server_is_available(const std::string& server_url, const std::stop_token& stop = {});
    /// The body, or the failure's message.
    static std::string GetContentFromUrl(const std::string& url, const std::stop_token& stop = {});
    static std::string get_low_res_ablist(const std::string& url);
    /// The base address of the first server on the list at `url` that answers, or "". Throws Error for a malformed
    /// list.
    static std::string get_ipfromlist(const std::string& url, const std::stop_token& stop = {});
};

}  // namespace tamri
