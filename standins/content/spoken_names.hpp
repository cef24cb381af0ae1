#pragma once

#include <set>
#include <string>

#include "engine/base/bytes.hpp"

namespace tamri::content {

/// An archive with an MP3 clip of each English name, spoken by the program espeak-ng. That takes some seconds, so the
/// result is kept in the build folder for as long as the names stay the same. Throws Error.
Bytes spoken_archive(const std::set<std::string>& names);

}  // namespace tamri::content
