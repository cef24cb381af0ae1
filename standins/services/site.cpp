#include "services/site.hpp"

#include <cstdlib>
#include <fstream>

#include "engine/base/error.hpp"
#include "services/content_layout.hpp"

namespace tamri::services {

namespace fs = std::filesystem;

Site::Site(fs::path content_folder, fs::path state_folder, std::string base_address)
    : content_folder_(std::move(content_folder)),
      state_folder_(std::move(state_folder)),
      state_is_temporary_(state_folder_.empty()),
      base_address_(std::move(base_address)) {}

Site::~Site() {
    std::error_code ignored;
    if (state_is_temporary_ && !state_folder_.empty()) fs::remove_all(state_folder_, ignored);
}

Reply Site::respond(const Request& request) const {
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    const auto route = std::find_if(routes_.rbegin(), routes_.rend(), [&](const Route& route) {
        return route.method == method &&
               (route.path.ends_with('/') ? request.path.starts_with(route.path) : request.path == route.path);
    });
    return route == routes_.rend() ? not_found() : route->endpoint(request);
}

fs::path Site::content_file(const fs::path& relative) const {
    std::error_code failure;
    const fs::path root = fs::canonical(content_folder_, failure);
    if (failure) return {};
    fs::path file = fs::canonical(root / relative, failure);
    if (failure || !file.native().starts_with(root.native() + '/') || !fs::is_regular_file(file)) return {};
    return file;
}

std::string Site::content_text(const fs::path& relative, std::string otherwise) const {
    std::ifstream file(content_file(relative), std::ios::binary);
    if (!file) return otherwise;
    std::string text(std::istreambuf_iterator<char>(file), {});
    for (auto at = text.find(kServerMark); at != text.npos; at = text.find(kServerMark, at)) {
        text.replace(at, kServerMark.size(), base_address_);
    }
    return text;
}

fs::path Site::state_file(std::string_view name) {
    if (state_folder_.empty()) {
        std::string pattern = fs::temp_directory_path() / "tamri-services-XXXXXX";
        if (!mkdtemp(pattern.data())) throw Error("cannot make the folder {}", pattern);
        state_folder_ = pattern;
    }
    fs::create_directories(state_folder_);
    return state_folder_ / name;
}

Reply not_found() {
    return {.body = "Not found", .status = 404, .content_type = "text/plain"};
}

}  // namespace tamri::services
