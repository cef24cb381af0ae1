#pragma once

#include "data/http.hpp"
#include "data/singleton.hpp"

// Requests that need no component of their own, answered by a callback. Main thread only.
namespace tamri {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    std::string Url;
    HttpMethod Method = HttpMethod::Get;
    /// Of a GET, what is appended to the address; of a POST, the text of its one form section.
    std::string Parameters;
};

/// Runs HttpClient's tasks, so that they outlive the scene that started them.
class HttpTool : public Singleton<HttpTool> {};

/// Sends a request and calls its handler once, in a later frame, however the request ends.
class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    static void SendAsync(const HttpRequest& httpRequest, Handler responseHandler);
    static Task<> Get(std::string url, std::string parameters, Handler onComplete);
    static Task<> Post(std::string url, std::string parameters, Handler onComplete);
};

/// One GET, on a node that goes when it is done. An error status counts as a failure.
class WWWRequestHandler : public Component {
public:
    using Handler = std::function<void(bool succeeded, const std::string& body)>;

    static WWWRequestHandler& Create(const std::string& name);
    void Request(std::string apiUrl, Handler onComplete);

private:
    Task<> get(std::string url, Handler onComplete);
};

/// The shortest ways to a body.
struct RequestHandler {
    static void Process(std::string url, WWWRequestHandler::Handler onComplete);
    /// Blocks, and throws Error.
    static std::string Process(const std::string& url);
};

}  // namespace tamri
