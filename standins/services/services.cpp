#include "services/services.hpp"

#include <fmt/format.h>

#include "services/content_layout.hpp"
#include "services/endpoints/endpoints.hpp"

namespace tamri {
namespace {

constexpr std::array kServices = {
    services::add_content_endpoints,
    services::add_bookmark_endpoints,
    services::add_exam_endpoints,
};

}  // namespace

Services::Services(const ServicesOptions& options)
    : server_(std::make_unique<services::Server>(options.port)),
      site_(options.content_folder, options.state_folder, server_->base_address()) {
    for (const auto add_endpoints : kServices) add_endpoints(site_);
    services::add_speech_endpoints(site_, options.speech_text);
    if (options.extend) options.extend(site_);
    server_->start([this](const services::Request& request) { return site_.respond(request); });
}

Services::~Services() {
    server_.reset();  // its threads use the site
}

std::string Services::file_address(std::string_view name) const {
    return fmt::format("{}{}/{}", base_address(), services::kFilesFolder, name);
}

std::vector<CatalogueEntry> Services::catalogue() const {
    return nlohmann::json::parse(site_.content_text(services::kCatalogueFile, "[]"));
}

std::filesystem::path sample_content_folder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

}  // namespace tamri
