#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace tamri {

/// Calls a function, on a thread of its own, each time a file below a folder is made, moved or deleted.
/// Logs and the undo history do not count.
class FolderWatch {
public:
    FolderWatch(const std::filesystem::path& folder, std::function<void()> changed);
    /// The changes that have happened are still reported.
    ~FolderWatch();

private:
    void watch(const std::filesystem::path& folder);
    void report_changes();

    std::function<void()> changed_;
    int queue_;
    std::map<int, std::filesystem::path> folders_;
    std::jthread thread_;
};

}  // namespace tamri
