#pragma once

#include <filesystem>

namespace tamri::host {

/// "tamri" in the user's XDG data folder.
std::filesystem::path default_data_folder();
/// Makes the folder if need be. Throws Error if nothing can be written into it.
void prepare_data_folder(const std::filesystem::path& folder);

/// Has tamri-content write the sample content and the atlas into `content`, unless it has done so before. Returns
/// false if it fails, which it has then explained on standard error.
bool make_atlas_content(const std::filesystem::path& atlas, const std::filesystem::path& content);

}  // namespace tamri::host
