#pragma once

#include "content/atlas_table.hpp"
#include "content/content.hpp"

namespace tamri::content {

inline constexpr const char* kAtlasId = "SA0199999";

/// The "model" content that shows every structure of the atlas. Throws Error if a file or a mesh is unusable.
void add_atlas(Content& content, const AtlasTable& atlas);

}  // namespace tamri::content
