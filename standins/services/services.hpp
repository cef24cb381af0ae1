#pragma once

#include "services/catalogue.hpp"
#include "services/server.hpp"
#include "services/site.hpp"

namespace tamri {

using services::CatalogueEntry;
using services::Fault;

struct ServicesOptions {
    /// Laid out as content_layout.hpp says. It is read anew for each request, and never written.
    std::filesystem::path content_folder;
    /// Where the services keep what they are told. By default nothing outlasts them.
    std::filesystem::path state_folder;
    int port = 0;  ///< by default a free one
    /// What the speech service answers, whatever was said.
    std::string speech_text = "股骨";
    /// Adds endpoints, or replaces some, before the first request.
    std::function<void(services::Site&)> extend;
};

/// Stands in for every server that the viewer and its host talk to, on loopback, for as long as it lives.
class Services {
public:
    /// Throws Error if the port is taken.
    explicit Services(const ServicesOptions& options);
    explicit Services(const std::filesystem::path& content_folder) : Services({.content_folder = content_folder}) {}
    ~Services();

    /// "http://127.0.0.1:PORT/": the viewer's setting "server".
    const std::string& base_address() const { return server_->base_address(); }
    /// Where the file `name` of the content folder's "files/" is downloaded.
    std::string file_address(std::string_view name) const;
    /// The contents on offer, read without a request.
    std::vector<CatalogueEntry> catalogue() const;

    // For tests; see services::Server.
    void inject(std::string path_part, Fault fault) { server_->inject(std::move(path_part), std::move(fault)); }
    void clear_faults() { server_->clear_faults(); }
    std::vector<services::Request> requests(std::string_view part = "") const { return server_->requests(part); }
    void clear_requests() { server_->clear_requests(); }
    /// Where the services keep what they were told under that name, so that a test can read it.
    std::filesystem::path state_file(std::string_view name) { return site_.state_file(name); }

private:
    std::unique_ptr<services::Server> server_;
    services::Site site_;
};

/// The sample content that the build made, found from where the running program lies.
std::filesystem::path sample_content_folder();

}  // namespace tamri
