#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

namespace tamri {

/// The lock that all users of one path within this process share, for as long as any of them holds on to it.
std::shared_ptr<std::recursive_mutex> path_lock(const std::filesystem::path& path);

/// Holds a path's lock for as long as it lives.
class PathGuard {
public:
    explicit PathGuard(const std::filesystem::path& path) : lock_(path_lock(path)), guard_(*lock_) {}

private:
    std::shared_ptr<std::recursive_mutex> lock_;
    std::scoped_lock<std::recursive_mutex> guard_;
};

}  // namespace tamri
