#pragma once

#include "services/site.hpp"

// Each service is one file in this folder, declared here and listed in services.cpp.
namespace tamri::services {

/// The server list, the probe, the resource list, the network check, downloads and the host's catalogue.
void add_content_endpoints(Site& site);

}  // namespace tamri::services
