#pragma once

#include <functional>

#include "content/figure/shape.hpp"

// Cutting and reshaping what is already built.
namespace tamri::figure {

/// A number for every place, such as the signed distance to a plane.
using Measure = std::function<float(vec3)>;

/// The part of the surface where `measure` is negative. With a `cap` colour the cut, which must be one roughly round
/// loop, is closed by a face of that colour.
Shape clipped(const Shape& shape, const Measure& measure, std::optional<vec4> cap = {});
/// The same surface with no edge longer than `edge` wherever `distance` is below zero.
Shape refined(Shape shape, float edge, const Measure& distance);
/// The surface with as few triangles as keep it within about `tolerance`. Vertices that fall out of use stay.
Shape coarsened(Shape shape, float tolerance);
/// Multiplies the vertices' colours by `colour`, as far as `weight` (0 to 1) says.
void stain(Shape& shape, vec4 colour, const Measure& weight);

}  // namespace tamri::figure
