#pragma once

#include <functional>
#include <vector>

#include "services/http.hpp"

namespace tamri::services {

/// The endpoints on offer, and what they may use. They run one at a time, so they need no locks of their own.
class Site {
public:
    using Endpoint = std::function<Reply(const Request&)>;

    /// With an empty `state_folder`, a temporary one is made when it is first needed and removed with the site.
    Site(std::filesystem::path content_folder, std::filesystem::path state_folder, std::string base_address);
    ~Site();
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    /// A path that ends in "/" takes everything under it. The endpoint that was added last wins.
    void get(std::string path, Endpoint endpoint) { routes_.push_back({"GET", std::move(path), std::move(endpoint)}); }
    void post(std::string path, Endpoint endpoint) {
        routes_.push_back({"POST", std::move(path), std::move(endpoint)});
    }
    Reply respond(const Request& request) const;

    const std::string& base_address() const { return base_address_; }
    /// The file at this path under the content folder; empty if there is none, or the path or a link leads outside.
    std::filesystem::path content_file(const std::filesystem::path& relative) const;
    /// The text of a content file with the base address in place of each kServerMark, or `otherwise`.
    std::string content_text(const std::filesystem::path& relative, std::string otherwise = "") const;
    /// Where a service keeps what it is told, such as "bookmarks.db". Its folder exists.
    std::filesystem::path state_file(std::string_view name);

private:
    struct Route {
        std::string method;
        std::string path;
        Endpoint endpoint;
    };

    std::filesystem::path content_folder_;
    std::filesystem::path state_folder_;
    bool state_is_temporary_;
    std::string base_address_;
    std::vector<Route> routes_;
};

Reply not_found();

}  // namespace tamri::services
