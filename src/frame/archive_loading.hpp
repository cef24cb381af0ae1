#pragma once

#include <memory>
#include <string>

#include "engine/assets/archive.hpp"

// Reading archives that a download has put into the split store, or that lie whole in a file. Head and body of a stored
// one are joined in memory, so no temporary file is written or left behind.
namespace tamri {

/// The model `name` of the archive whose body is at `path`. Throws Error if that is not stored or is damaged.
/// The reading begins with the call, not when the task is awaited, so several archives can be read side by side.
Task<std::shared_ptr<const NodeTemplate>> load_stored_model(std::string path, std::string name);

// For a module that can do without: these take an archive of either kind, and log a failure and give null.
std::shared_ptr<Archive> open_optional_archive(const std::string& path);
/// Reads it on a worker.
Task<std::shared_ptr<Archive>> load_optional_archive(std::string path);
Task<std::shared_ptr<const NodeTemplate>> load_optional_model(std::string path, std::string name);

}  // namespace tamri
