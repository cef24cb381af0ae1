#pragma once

#include "content/figure/figure.hpp"
#include "content/part.hpp"

// The sample figure in the viewer's world. Any thread may call these.
namespace tamri::content {

Vec3 to_world(figure::vec3 figure_point);
inline Vec3 to_world_direction(figure::vec3 direction) {
    return {-direction.x, direction.y, direction.z};
}
Mesh to_world(const figure::Shape& shape);

/// A part with the texts and look of `structure`, which need not be one of the figure's own.
Part to_part(const figure::Structure& structure);

/// The figure's structures, in its order. Their archives are "body_skeleton", "body_muscles" and so on.
const std::vector<Part>& sample_parts();
/// Throws Error if the figure has no such structure.
const Part& sample_part(std::string_view name);
/// Those of these systems.
Parts sample_parts(const std::vector<figure::System>& systems);
Parts sample_parts(const std::function<bool(const figure::Structure&)>& wanted);

}  // namespace tamri::content
