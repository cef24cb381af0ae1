#pragma once

#include "content/figure/field.hpp"

namespace tamri::figure {

/// The solid that a cloth drawn tightly over the shapes would hold, within `region`. The cloth bridges gaps up to twice
/// `span` wide, and is smooth over a few cells.
Field envelope(const std::vector<const Shape*>& shapes, Bounds region, float cell, float span);

}  // namespace tamri::figure
