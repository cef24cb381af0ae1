#pragma once

#include <memory>
#include <string>

#include "engine/assets/archive.hpp"

// Reading archives from the split store. Head and body are joined in memory, on a worker, so no temporary file is
// written or left behind. Both throw Error for an archive that is not stored or is damaged. For an archive that lies
// whole in a file there are Archive::open and load_model.
namespace tamri {

/// The archive whose body is at `path`. It takes as much memory as the archive is long, until it is dropped.
Task<std::shared_ptr<Archive>> open_stored_archive(std::string path);
/// Its model `name`; the archive itself is dropped at once.
Task<std::shared_ptr<const NodeTemplate>> load_stored_model(std::string path, std::string name);

/// The model `name` of an archive that lies whole in a file, for a module that can do without it: a failure is logged,
/// and gives null.
Task<std::shared_ptr<const NodeTemplate>> load_optional_model(std::string path, std::string name);

}  // namespace tamri
