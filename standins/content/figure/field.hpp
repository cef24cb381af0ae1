#pragma once

#include <functional>
#include <vector>

#include "content/figure/shape.hpp"

namespace tamri::figure {

/// A solid, as roughly the distance to its surface: negative inside. Works in any unit of length.
struct Field {
    Bounds bounds;  ///< Holds the whole solid.
    std::function<float(vec3)> distance;

    float operator()(vec3 point) const { return distance(point); }
    vec3 normal(vec3 point, float step) const;
};

Field ball(vec3 centre, float radius);
Field egg(vec3 centre, vec3 radii);
Field block(vec3 centre, vec3 half_size, float rounding);
/// A round rod along the smooth curve through the knots.
Field rod(const Path& path);
/// A curved plate spanned between a hub and a rim; the knots' radii are half its thickness.
Field plate(Knot hub, const Path& rim);
/// All that lies on the side of a plane to which `direction` points.
Field beyond(vec3 point, vec3 direction);

/// The union of the parts, with fillets about `softness` wide.
Field blend(float softness, std::vector<Field> parts);
Field cut(const Field& solid, float softness, std::vector<Field> holes);
Field overlap(const Field& solid, float softness, std::vector<Field> others);
Field grown(const Field& solid, float distance);
/// The layer of the given thickness under the solid's surface.
Field shell(const Field& solid, float thickness);
/// The solid's part at x > 0, together with its mirror image.
Field symmetric(const Field& solid);
/// Turns a solid that is modelled about the origin by `degrees` about `axis`, and moves it to `position`.
Field placed(const Field& solid, vec3 position, float degrees, vec3 axis);
/// Winding furrows about `spacing` apart, like those of the brain.
Field furrowed(const Field& solid, float spacing, float depth);
/// Makes the surface wavy, like a suture of the skull.
Field rippled(const Field& solid, float wavelength, float height);

/// The solid's surface, sampled on a grid of `cell` and then simplified until it is off by about `tolerance`.
/// Nothing is simplified within `detailed`.
Shape mesh(const Field& solid, float cell, float tolerance, Bounds detailed = {});
/// Darkens the vertices that lie in hollows of the solid up to about `reach` wide.
void shade_hollows(Shape& shape, const Field& solid, float reach);

}  // namespace tamri::figure
