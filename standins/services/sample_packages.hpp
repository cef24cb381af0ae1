#pragma once

#include <filesystem>

#include "services/content_layout.hpp"

namespace tamri::services {

/// Puts the content's lesson packages where the presenter looks for them, unless that folder is there already.
inline void install_sample_packages(const std::filesystem::path& content, const std::filesystem::path& data_folder) {
    const std::filesystem::path samples = content / kFilesFolder / kPresenterFolder, packages = data_folder / "PPT";
    if (std::filesystem::exists(samples) && !std::filesystem::exists(packages))
        std::filesystem::copy(samples, packages);
}

}  // namespace tamri::services
