#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/scene/task.hpp"

// The one way to the network. Only http and https are spoken, also after a redirect, and certificates are verified.
namespace tamri {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

/// A time-out of the settings, which are in seconds.
inline std::chrono::milliseconds wall_time(float seconds) {
    return std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<float>(seconds));
}

/// One section of a multipart form.
struct FormSection {
    std::string name;
    std::string data;
    std::string file_name;     ///< makes it a file
    std::string content_type;  ///< optional
};

/// A request: a POST if it has a body or a form, else a GET.
struct WebRequest {
    /// Sent as it is, but for bytes that no request line may hold, such as blanks.
    std::string url;
    TextPairs headers;
    std::optional<std::string> body;
    std::vector<FormSection> form;
    /// For the whole transfer. Zero means the time-out of the settings.
    std::chrono::milliseconds timeout{0};
    /// HTTP/1.0, and past any proxy.
    bool plain_and_direct = false;

    static WebRequest get(std::string url);
    static WebRequest post(std::string url, std::string body, std::string content_type);
    static WebRequest post_json(std::string url, std::string json);
    /// As "application/x-www-form-urlencoded".
    static WebRequest post_fields(std::string url, const TextPairs& fields);
    static WebRequest post_multipart(std::string url, std::vector<FormSection> sections);
};

/// How a request ended.
struct HttpResponse {
    /// Whether a whole reply came, whatever its status.
    bool IsSuccess = false;
    /// Why there is no reply, or the error status in words.
    std::string Error;
    std::int64_t StatusCode = 0;
    std::string Data;

    /// A whole reply whose status is a success.
    bool ok() const { return IsSuccess && StatusCode / 100 == 2; }
};

/// Sends the request on a worker. A failure is told in the response, never thrown. Cancelling the task ends the
/// transfer.
Task<HttpResponse> fetch(WebRequest request);
/// The same on the calling thread, which may be any; it needs no engine.
HttpResponse fetch_blocking(const WebRequest& request, const std::stop_token& stop = {});

/// Takes the next piece of a body, and the announced length of the whole (-1 if none). False ends the transfer.
using BodySink = std::function<bool(std::string_view piece, std::int64_t announced)>;
/// A blocking GET for bodies of any size, which fails once nothing has come for `patience`. The body of an error
/// status is dropped. What `sink` throws is passed on.
HttpResponse fetch_streaming(const std::string& url, std::chrono::milliseconds patience, const BodySink& sink,
                             const std::stop_token& stop = {});

/// Percent-encodes all but letters, digits and "-._~".
std::string url_encode(std::string_view text);
/// "a=1&b=2", with names and values encoded.
std::string encode_fields(const TextPairs& fields);
/// Whether `url` is a well-formed http or https address.
bool is_web_address(const std::string& url);

}  // namespace tamri
