#pragma once

#include <filesystem>
#include <string_view>

namespace tamri {

/// Throws Error unless `file` is of the format that `name` promises: an archive, a database, a picture or XML.
/// Any other name promises nothing. A network's sign-in page comes with status 200, and must not pass for a resource.
void check_format(const std::filesystem::path& file, std::string_view name);

}  // namespace tamri
