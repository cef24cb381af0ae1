#include "data/http_client.hpp"

#include "core/debug_log.hpp"
#include "engine/base/error.hpp"

namespace tamri {

void HttpClient::SendAsync(const HttpRequest& httpRequest, Handler responseHandler) {
    const auto& [url, method, parameters] = httpRequest;
    check_call(method == HttpMethod::Get || method == HttpMethod::Post, "The HTTP method is out of range");
    const auto send = method == HttpMethod::Get ? Get : Post;
    HttpTool::Instance()->run(send(url, parameters, std::move(responseHandler)));
}

Task<> HttpClient::Get(std::string url, std::string parameters, Handler onComplete) {
    onComplete(co_await fetch(WebRequest::get(url + parameters)));
}

Task<> HttpClient::Post(std::string url, std::string parameters, Handler onComplete) {
    onComplete(co_await fetch(WebRequest::post_multipart(url, {{.data = parameters}})));
}

WWWRequestHandler& WWWRequestHandler::Create(const std::string& name) {
    return make_node("[ WWWRequestHandler " + name + " ]").add<WWWRequestHandler>();
}

void WWWRequestHandler::Request(std::string apiUrl, Handler onComplete) {
    run(get(std::move(apiUrl), std::move(onComplete)));
}

Task<> WWWRequestHandler::get(std::string url, Handler onComplete) {
    const HttpResponse response = co_await fetch(WebRequest::get(url));
    node().destroy();  // at the end of the frame, and so even if the handler throws
    onComplete(response.ok(), response.ok() ? response.Data : "");
    if (!response.ok()) DebugLog::DebugLogInfo(url + " " + response.Error);
}

void RequestHandler::Process(std::string url, WWWRequestHandler::Handler onComplete) {
    WWWRequestHandler::Create("").Request(std::move(url), std::move(onComplete));
}

std::string RequestHandler::Process(const std::string& url) {
    HttpResponse response = fetch_blocking(WebRequest::get(url));
    if (!response.ok()) throw Error("{}: {}", url, response.Error);
    return std::move(response.Data);
}

}  // namespace tamri
