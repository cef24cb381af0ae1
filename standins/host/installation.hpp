#pragma once

#include "host/host.hpp"

namespace tamri::host {

/// The presenter never goes online: it counts on an installation that already has the models. This stands in for its
/// installer. It lets the ordinary viewer fill the data folder, and the first time adds the sample packages of
/// `content`, a folder made by tamri-content. Throws Error.
void install_presenter(const HostOptions& options, const std::filesystem::path& content);

}  // namespace tamri::host
