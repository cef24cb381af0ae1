#pragma once

#include <functional>

#include "content/figure/figure.hpp"
#include "engine/assets/node_template.hpp"
#include "engine/render/image.hpp"

// Coloured sections through the sample figure, in any plane. Any thread may call these.
namespace tamri::content {

/// A square window on a plane, in the viewer's world.
struct Cut {
    Vec3 centre{0};
    float size = 0.4f;  ///< of the window's side
    /// The picture's axes, of length 1. These see a level cut from below, as clinicians do: the front is at the top,
    /// and the body's left on the right.
    Vec3 right{-1, 0, 0};
    Vec3 up{0, 0, 1};
    int pixels = 640;
    /// Keeps only the piece nearest to the centre: a trunk without the arms, or one leg.
    bool one_piece = false;

    /// Where a point of the world lies over the picture, from (0, 0) at its bottom left to (1, 1).
    Vec2 place_of(Vec3 point) const;
};

/// A structure that a cut passes through. Places and areas are in fractions of the picture.
struct CutFace {
    const figure::Structure* structure;
    float area;
    Vec2 inside;  ///< a place well within it, for a label to point at
};

struct CrossSection {
    Image picture;                             ///< clear outside the body
    std::vector<CutFace> faces;                ///< the largest first; the skin is not among them
    std::vector<std::array<Vec2, 2>> outline;  ///< the skin's edge, in no order
};

/// Its cost grows with the square of `cut.pixels`.
CrossSection cut_through_figure(const Cut& cut);

/// The section as a slice with skin around its edge. Its face is a square of side 1 about the origin in the xy plane,
/// upright for a camera that looks along +z; the slice reaches from there to z = `thickness`.
NodeTemplate slice_model(std::string name, const CrossSection& section, float thickness = 0.08f);

}  // namespace tamri::content
