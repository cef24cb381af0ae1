#include "data/safe_path.hpp"

#include <algorithm>

#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {

bool is_safe_relative_path(std::string_view path) {
    const std::string forward = replace_all(path, "\\", "/");
    const bool has_drive = forward.size() > 1 && forward[1] == ':';
    if (forward.starts_with('/') || has_drive || forward.find('\0') != forward.npos) return false;
    return std::ranges::count(split(forward, '/'), "..") == 0;
}

bool is_safe_file_name(std::string_view name) {
    return !name.empty() && name != "." && name.find_first_of("/\\") == name.npos && is_safe_relative_path(name);
}

std::string path_inside(std::string_view folder, std::string_view relative) {
    if (!is_safe_relative_path(relative)) throw Error("\"{}\" leads out of its folder", relative);
    const bool joined = folder.empty() || folder.ends_with('/');
    return fmt::format("{}{}{}", folder, joined ? "" : "/", relative);
}

}  // namespace tamri
