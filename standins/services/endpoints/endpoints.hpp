#pragma once

#include "services/site.hpp"

// Each service is one file in this folder, declared here and listed in services.cpp.
namespace tamri::services {

/// The server list, the probe, the resource list, the network check, downloads and the host's catalogue.
void add_content_endpoints(Site& site);
/// Saving, renaming, deleting and listing each member's bookmarks.
void add_bookmark_endpoints(Site& site);
/// A token, and the "recognition" of any sound WAV file as `text`.
void add_speech_endpoints(Site& site, const std::string& text);
/// Students, classes, homework, wrong questions and grades, under "/oj/".
void add_exam_endpoints(Site& site);

}  // namespace tamri::services
