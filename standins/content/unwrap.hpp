#pragma once

#include "engine/render/mesh.hpp"

namespace tamri::content {

/// `mesh` with a second UV set in which no two triangles overlap, for a square picture `pixels` wide. Each connected
/// piece that faces one way is laid flat on its own, and the pieces keep a few pixels apart.
Mesh unwrapped(const Mesh& mesh, int pixels);

}  // namespace tamri::content
