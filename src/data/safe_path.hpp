#pragma once

#include <string>
#include <string_view>

// Checks for names that come from the host, a server or a document, before they become part of a path.
namespace tamri {

/// Whether `path`, put after a folder, stays inside it: it is not absolute and has no drive, ".." or zero byte.
/// Both "/" and "\" count as separators.
bool is_safe_relative_path(std::string_view path);
/// Whether `name` is one path element: not empty, "." or "..", and without a separator.
bool is_safe_file_name(std::string_view name);

/// `folder` and `relative`, with one "/" between them. Throws Error if `relative` is not safe.
std::string path_inside(std::string_view folder, std::string_view relative);

}  // namespace tamri
