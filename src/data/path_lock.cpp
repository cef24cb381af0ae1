/*
 * Hands out one recursive mutex per path from a process-wide table of weak references.
 */
#include "data/path_lock.hpp"

#include <map>

namespace tamri {

std::shared_ptr<std::recursive_mutex> path_lock(const std::filesystem::path& path) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<std::recursive_mutex>> locks;

    const std::scoped_lock guard(mutex);
    std::erase_if(locks, [](const auto& entry) { return entry.second.expired(); });
    // Different spellings must meet in one key: "a/../b" and "b" get the same lock.
    auto& known = locks[std::filesystem::absolute(path).lexically_normal()];
    auto lock = known.lock();
    if (!lock) known = lock = std::make_shared<std::recursive_mutex>();
    return lock;
}

}  // namespace tamri
