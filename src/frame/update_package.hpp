#pragma once

#include <functional>
#include <string>

#include "engine/scene/task.hpp"

namespace tamri {

/// Merges one update into the installed content: the tables of its "tamrii.db" into the main database, and its folders
/// of label and model files into theirs. `package` is a zip, or the folder into which one was unpacked; it is used up.
/// Gives whether all of it was merged. Failures are logged.
Task<bool> merge_update_package(std::string package, std::function<void(float)> progress);

}  // namespace tamri
