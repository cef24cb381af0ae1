#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tamri::services {

/// An HTTP request as it arrived.
struct Request {
    std::string method;
    std::string target;                             ///< as sent: the path and the query, not decoded
    std::string path;                               ///< decoded, with single slashes: "/v1/app/struct/getPublicFile"
    std::map<std::string, std::string> parameters;  ///< of the query and of a form
    std::map<std::string, std::string> headers;     ///< by their names in lower case
    std::string body;

    /// Each is empty when the request has none of that name.
    std::string parameter(const std::string& name) const { return lookup(parameters, name); }
    std::string header(const std::string& name) const { return lookup(headers, name); }

private:
    static std::string lookup(const std::map<std::string, std::string>& values, const std::string& name) {
        const auto found = values.find(name);
        return found == values.end() ? "" : found->second;
    }
};

/// What an endpoint answers.
struct Reply {
    std::string body;
    int status = 200;
    std::string content_type = "application/json;charset=UTF-8";
    std::filesystem::path file;  ///< if given, it is streamed in place of `body`
};

}  // namespace tamri::services
